#pragma once

#include <juce_core/juce_core.h>

/** Decides whether an update's download address, which arrives from the network, may be handed
    to the web browser: only a plain http or https address with a host name is. */
namespace DownloadAddress
{
bool isOpenable (const juce::String& address);
} // namespace DownloadAddress
