/*
 * Isolates the environment first, runs all tests while JUCE's GUI initialiser is alive, then
 * deletes the temporary home.
 */
#include "IsolatedUser.h"

#include <juce_events/juce_events.h>

#include <gtest/gtest.h>

int main (int argc, char** argv)
{
    test_support::isolateUser();
    testing::InitGoogleTest (&argc, argv);

    auto result = 0;
    {
        const juce::ScopedJuceInitialiser_GUI juceInitialiser;
        result = RUN_ALL_TESTS();
    }

    test_support::endUserIsolation();
    return result;
}
