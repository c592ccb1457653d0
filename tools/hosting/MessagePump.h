#pragma once

#include <functional>

namespace hosting
{
/** Dispatches JUCE messages on the calling thread, which must be the message thread, until the
    condition holds or the time is up; returns the condition's last answer. Hosted plug-ins
    report latency, parameter changes and editor sizes through these messages. */
bool pumpMessagesUntil (const std::function<bool()>& condition, int timeoutMs);

/** Dispatches JUCE messages on the calling thread for the given time. */
void pumpMessagesFor (int milliseconds);
} // namespace hosting
