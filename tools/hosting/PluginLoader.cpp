/*
 * Finds and creates plug-in instances from a given VST3 or LV2 bundle through one format manager
 * that owns both formats. describe() turns a location into a plug-in description, cached per
 * format, bundle and URI. load() creates an instance from that description and then checks that a
 * library from the asked-for bundle is mapped into the process. loadInstalled() skips that check
 * and first looks an LV2 URI up among the plug-ins the LV2 host already knows.
 */
#include "PluginLoader.h"

#include "IsolatedLv2Format.h"
#include "LoadedModules.h"

namespace hosting
{
// Any format other than vst3 is named LV2.
juce::String toString (PluginFormat format) { return format == PluginFormat::vst3 ? "VST3" : "LV2"; }

juce::File bundleContaining (const juce::File& file)
{
    // Walks up from the file until the path is one character long, such as the root. The first
    // ancestor that is a .vst3 or .lv2 directory wins, so a binary deep inside a bundle maps to
    // the bundle folder. When none is found, the file itself is returned.
    for (auto candidate = file; candidate.getFullPathName().length() > 1; candidate = candidate.getParentDirectory())
        if (candidate.hasFileExtension (".vst3;.lv2") && candidate.isDirectory())
            return candidate;
    return file;
}

PluginLoader::PluginLoader()
{
    auto vst3Format = std::make_unique<juce::VST3PluginFormat>();
    auto lv2Format = createIsolatedLv2Format();
    // The raw pointers are taken before ownership passes to the format manager, which keeps both
    // formats alive as long as this loader.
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

    // The URI is part of the key, so two LV2 plug-ins in one bundle get separate entries.
    const auto key = toString (location.format) + ":" + location.bundle.getFullPathName() + ":" + location.lv2Uri;
    if (const auto known = descriptions.find (key); known != descriptions.end())
        return std::make_unique<juce::PluginDescription> (known->second);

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
        // The search took the bundle's parent folder, so bundles beside it were loaded too; the
        // URI picks out the one asked for.
        lv2->findAllTypesForFile (found, location.lv2Uri);
    }

    if (found.isEmpty())
    {
        error = "no " + toString (location.format) + " plug-in found in " + location.bundle.getFullPathName();
        return {};
    }

    // Only the first type found is kept, and it is what both this call and later cached calls
    // return.
    descriptions.emplace (key, *found.getFirst());
    return std::make_unique<juce::PluginDescription> (*found.getFirst());
}

std::unique_ptr<juce::AudioPluginInstance> PluginLoader::load (const PluginLocation& location, double sampleRate,
                                                               int blockSize, juce::String& error)
{
    const auto description = describe (location, error);
    if (description == nullptr)
        return {};

    auto instance = formats.createPluginInstance (*description, sampleRate, blockSize, error);

    // The module check runs only once an instance exists. When creation fails,
    // createPluginInstance has already filled error and null is returned.
    if (instance != nullptr && ! isModuleLoadedFrom (location.bundle))
    {
        error = "the host loaded another copy of " + description->name + ", not the one in "
                + location.bundle.getFullPathName() + " (is it also installed system-wide?)";
        // Returning here destroys the instance that came from elsewhere.
        return {};
    }

    return instance;
}

std::unique_ptr<juce::AudioPluginInstance>
    PluginLoader::loadInstalled (const PluginLocation& location, double sampleRate, int blockSize, juce::String& error)
{
    // An installed LV2 is known to the LV2 world already: searching its folder again would reload
    // every bundle in it, each with a warning.
    juce::OwnedArray<juce::PluginDescription> known;
    // For VST3 the list stays empty, so VST3 always goes through describe().
    if (location.format == PluginFormat::lv2)
        lv2->findAllTypesForFile (known, location.lv2Uri);

    const auto description =
        known.isEmpty() ? describe (location, error) : std::make_unique<juce::PluginDescription> (*known.getFirst());
    if (description == nullptr)
        return {};

    // Unlike load(), nothing checks where the binary was mapped from.
    return formats.createPluginInstance (*description, sampleRate, blockSize, error);
}
} // namespace hosting
