/*
 * Runs the host tests: X11 setup first, then Google Test, with JUCE initialised throughout.
 */
#include "ConsoleHost.h"

#include <juce_events/juce_events.h>

#include <gtest/gtest.h>

int main (int argc, char** argv)
{
    hosting::initialiseX11ForConsoleHost();
    testing::InitGoogleTest (&argc, argv);
    const juce::ScopedJuceInitialiser_GUI juceInitialiser;
    return RUN_ALL_TESTS();
}
