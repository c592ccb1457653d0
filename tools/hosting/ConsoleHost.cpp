#include "ConsoleHost.h"

#include <X11/Xlib.h>

namespace hosting
{
namespace
{
// A plug-in window closed while the server still sends events for it produces
// BadWindow errors; Xlib's default handler would end the process.
int ignoreXError (Display*, XErrorEvent*) { return 0; }
} // namespace

void initialiseX11ForConsoleHost()
{
    XInitThreads();
    XSetErrorHandler (ignoreXError);
}
} // namespace hosting
