#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <map>
#include <memory>

namespace hosting
{
enum class PluginFormat
{
    vst3,
    lv2
};

juce::String toString (PluginFormat format);

/** Where a built plug-in lives: the .vst3 bundle, or the .lv2 bundle with its plug-in URI. */
struct PluginLocation
{
    PluginFormat format;
    juce::File bundle;
    juce::String lv2Uri;
};

/** The bundle folder itself, or the bundle that holds a file (such as the plug-in binary). */
juce::File bundleContaining (const juce::File& file);

/** Loads plug-ins the way a host does, through JUCE's VST3 and LV2 hosting. Only the bundle that
    is asked for is loaded: an installed copy of the same plug-in elsewhere is never used. */
class PluginLoader
{
public:
    PluginLoader();

    /** Describes the plug-in in the bundle; fills error and returns nothing when it cannot. */
    std::unique_ptr<juce::PluginDescription> describe (const PluginLocation& location, juce::String& error);

    /** Creates an instance on the calling thread, which must be the message thread. */
    std::unique_ptr<juce::AudioPluginInstance> load (const PluginLocation& location, double sampleRate, int blockSize,
                                                     juce::String& error);

    /** Creates an instance of a plug-in installed on the system (another maker's, to compare
        with), on the message thread. Unlike load(), it accepts a binary that lives outside its
        bundle: distributions' bundles often link to a library in another folder. */
    std::unique_ptr<juce::AudioPluginInstance> loadInstalled (const PluginLocation& location, double sampleRate,
                                                              int blockSize, juce::String& error);

private:
    juce::AudioPluginFormatManager formats;
    juce::VST3PluginFormat* vst3 = nullptr;
    juce::LV2PluginFormat* lv2 = nullptr;

    // Describing an LV2 bundle loads it into the LV2 world; once is enough.
    std::map<juce::String, juce::PluginDescription> descriptions;
};
} // namespace hosting
