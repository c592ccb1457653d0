#pragma once

/** Console programs that host plug-ins with editors must set up X11 themselves:
    JUCE does it only for full applications. Call first thing in main(). */
namespace hosting
{
void initialiseX11ForConsoleHost();
} // namespace hosting
