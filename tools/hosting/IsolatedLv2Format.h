#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace hosting
{
/** An LV2 host that has not read the user's ~/.lv2 folder. JUCE's LV2 host loads its default
    folders when it is created, and lilv keeps the first copy of a plug-in URI it meets: an
    installed copy of the plug-in would otherwise shadow the bundle that is asked for. */
std::unique_ptr<juce::LV2PluginFormat> createIsolatedLv2Format();
} // namespace hosting
