#pragma once

#include <functional>

/** Lets a test run the JUCE message loop on its own thread, the way a host would. */
namespace test_support
{
/** Dispatches messages until the condition holds or the time-out passes; returns the condition. */
bool runMessageLoopUntil (const std::function<bool()>& condition, int timeoutMs);

/** Dispatches messages for the given time. */
void runMessageLoopFor (int milliseconds);
} // namespace test_support
