// A bare X server without a window manager lacks atoms (WM_PROTOCOLS, WM_STATE) that JUCE asks
// about when it opens a window. JUCE ignores the resulting X errors in standalone applications;
// a test process is not one, so Xlib's default handler would end it. Installed before main, so
// before JUCE opens its display. Kept apart from JUCE's headers, which clash with Xlib's macros.
#include <X11/Xlib.h>

namespace
{
int ignoreXError (Display*, XErrorEvent*) { return 0; }

[[maybe_unused]] const auto previousHandler = XSetErrorHandler (ignoreXError);
} // namespace
