#pragma once

#include <juce_core/juce_core.h>

/** Every test process runs as a user of its own: home, configuration, cache and data folders in a
    fresh temporary folder, and every web request sent to a loopback port nothing listens on
    unless it is addressed to the loopback host itself. No test can read or write the developer's
    files, flip on a cached answer of theirs, or reach the real version service. */
namespace test_support
{
/** Sets the environment up; call first thing in main, before anything reads it. */
void isolateUser();

/** Removes the temporary home. */
void endUserIsolation();

/** The temporary home folder. */
juce::File isolatedHome();

/** Where the process sends web requests that are not addressed to the loopback host. */
constexpr auto unreachableProxy = "http://127.0.0.1:9";
} // namespace test_support
