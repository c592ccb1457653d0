#pragma once

#include <juce_events/juce_events.h>

#include <functional>

namespace juce
{
// JUCE's Linux message queue step; public in the library, declared only in its own sources.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

// Header-only because its users build JUCE two ways (as a plug-in host and as the plug-in), and
// each must compile it against its own.
namespace hosting
{
/** Dispatches JUCE messages on the calling thread, which must be the message thread, until the
    condition holds or the time is up; returns the condition's last answer. Hosted plug-ins
    report latency, parameter changes and editor sizes through these messages. */
inline bool pumpMessagesUntil (const std::function<bool()>& condition, int timeoutMs)
{
    const auto end = juce::Time::getMillisecondCounterHiRes() + timeoutMs;

    while (! condition())
    {
        if (juce::Time::getMillisecondCounterHiRes() >= end)
            return condition();

        if (! juce::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (1);
    }

    return true;
}

/** Dispatches JUCE messages on the calling thread for the given time. */
inline void pumpMessagesFor (int milliseconds)
{
    pumpMessagesUntil ([] { return false; }, milliseconds);
}
} // namespace hosting
