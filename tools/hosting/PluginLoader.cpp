#include "PluginLoader.h"

namespace hosting
{
juce::String toString (PluginFormat format) { return format == PluginFormat::vst3 ? "VST3" : "LV2"; }

PluginLoader::PluginLoader()
{
    auto vst3Format = std::make_unique<juce::VST3PluginFormat>();
    auto lv2Format = std::make_unique<juce::LV2PluginFormat>();
    vst3 = vst3Format.get();
    lv2 = lv2Format.get();
    formats.addFormat (vst3Format.release());
    formats.addFormat (lv2Format.release());
}

std::unique_ptr<juce::PluginDescription> PluginLoader::describe (const PluginLocation& location, juce::String& error)
{
    if (! location.bundle.isDirectory())
    {
        error = "no plug-in bundle at " + location.bundle.getFullPathName();
        return {};
    }

    juce::OwnedArray<juce::PluginDescription> found;

    if (location.format == PluginFormat::vst3)
    {
        vst3->findAllTypesForFile (found, location.bundle.getFullPathName());
    }
    else
    {
        // Loading the bundle's folder makes its plug-ins known to the LV2 world by URI.
        lv2->searchPathsForPlugins (juce::FileSearchPath (location.bundle.getParentDirectory().getFullPathName()),
                                    false, false);
        lv2->findAllTypesForFile (found, location.lv2Uri);
    }

    if (found.isEmpty())
    {
        error = "no " + toString (location.format) + " plug-in found in " + location.bundle.getFullPathName();
        return {};
    }

    return std::make_unique<juce::PluginDescription> (*found.getFirst());
}

std::unique_ptr<juce::AudioPluginInstance> PluginLoader::load (const PluginLocation& location, double sampleRate,
                                                               int blockSize, juce::String& error)
{
    const auto description = describe (location, error);
    if (description == nullptr)
        return {};

    return formats.createPluginInstance (*description, sampleRate, blockSize, error);
}
} // namespace hosting
