// The factory presets as CLAP hosts find them: a preset-discovery factory with one provider whose one
// location is the plug-in itself, and the processor's preset-load, which takes the load keys that
// provider hands out. Built only where the CLAP is.
#include "FactoryPresets.h"
#include "PluginProcessor.h"

#include <clap/clap.h>

#include <cstring>
#include <string>

namespace
{
constexpr auto pluginId = JUCE_STRINGIFY (JucePlugin_CFBundleIdentifier);
constexpr auto providerId = JUCE_STRINGIFY (JucePlugin_CFBundleIdentifier) ".factory-presets";
constexpr auto presetsTitle = JucePlugin_Name " factory presets";

/** A preset's load key is its slug, as in the LV2 preset URIs: as stable as the preset's name. */
const std::vector<std::string>& loadKeys()
{
    static const auto keys = []
    {
        std::vector<std::string> slugs;
        for (const auto& preset : factoryPresets())
            slugs.push_back (factoryPresetSlug (preset).toStdString());
        return slugs;
    }();
    return keys;
}

/** The one location there is: the plug-in itself, which has no path. */
bool isThePlugin (uint32_t locationKind, const char* location)
{
    return locationKind == CLAP_PRESET_DISCOVERY_LOCATION_PLUGIN && location == nullptr;
}

/** The preset a host's location and load key name, or nullptr with the reason in error. The key is
    compared byte for byte and never echoed, so that whatever a host sends stays inert. */
const FactoryPreset* presetAt (uint32_t locationKind, const char* location, const char* loadKey, juce::String& error)
{
    if (! isThePlugin (locationKind, location))
    {
        error = "The factory presets are inside the plug-in: their location is of the plug-in kind, without a path";
        return nullptr;
    }

    if (loadKey != nullptr)
        for (size_t i = 0; i < loadKeys().size(); ++i)
            if (std::strcmp (loadKey, loadKeys()[i].c_str()) == 0)
                return &factoryPresets()[i];

    error = "No factory preset has that load key";
    return nullptr;
}

/** One provider per indexer that asks; each keeps the indexer it was created for. */
struct Provider
{
    clap_preset_discovery_provider clap;
    const clap_preset_discovery_indexer* indexer;
};

const clap_preset_discovery_provider_descriptor providerDescriptor { CLAP_VERSION_INIT, providerId, presetsTitle,
                                                                     JucePlugin_Manufacturer };

const Provider& providerOf (const clap_preset_discovery_provider* provider)
{
    return *static_cast<const Provider*> (provider->provider_data);
}

bool declareLocation (const clap_preset_discovery_provider* provider)
{
    const clap_preset_discovery_location location { CLAP_PRESET_DISCOVERY_IS_FACTORY_CONTENT, presetsTitle,
                                                    CLAP_PRESET_DISCOVERY_LOCATION_PLUGIN, nullptr };
    const auto* indexer = providerOf (provider).indexer;
    return indexer->declare_location != nullptr && indexer->declare_location (indexer, &location);
}

bool listPresets (const clap_preset_discovery_provider*, uint32_t locationKind, const char* location,
                  const clap_preset_discovery_metadata_receiver* receiver)
{
    if (receiver == nullptr)
        return false;

    if (! isThePlugin (locationKind, location))
    {
        if (receiver->on_error != nullptr)
            receiver->on_error (receiver, 0, "The factory presets are inside the plug-in: there is no file to read");
        return false;
    }

    const clap_universal_plugin_id ourPlugin { "clap", pluginId };
    for (size_t i = 0; i < factoryPresets().size(); ++i)
    {
        const auto& preset = factoryPresets()[i];
        if (! receiver->begin_preset (receiver, preset.name, loadKeys()[i].c_str()))
            break;
        receiver->add_plugin_id (receiver, &ourPlugin);
        receiver->set_description (receiver, preset.purpose);
    }
    return true;
}

const clap_preset_discovery_provider* createProvider (const clap_preset_discovery_factory*,
                                                      const clap_preset_discovery_indexer* indexer, const char* id)
{
    if (indexer == nullptr || id == nullptr || std::strcmp (id, providerId) != 0)
        return nullptr;

    auto* provider = new Provider { {}, indexer };
    provider->clap = { &providerDescriptor,
                       provider,
                       declareLocation,
                       [] (const clap_preset_discovery_provider* p) { delete &providerOf (p); },
                       listPresets,
                       [] (const clap_preset_discovery_provider*, const char*) -> const void* { return nullptr; } };
    return &provider->clap;
}

const clap_preset_discovery_factory presetDiscoveryFactory {
    [] (const clap_preset_discovery_factory*) -> uint32_t { return 1; },
    [] (const clap_preset_discovery_factory*, uint32_t index) { return index == 0 ? &providerDescriptor : nullptr; },
    createProvider,
};
} // namespace

// The CLAP wrapper's entry asks here for every factory but the plug-in factory.
const void* JUCE_CALLTYPE clapJuceExtensionCustomFactory (const char* factoryId);

const void* JUCE_CALLTYPE clapJuceExtensionCustomFactory (const char* factoryId)
{
    if (factoryId != nullptr
        && (std::strcmp (factoryId, CLAP_PRESET_DISCOVERY_FACTORY_ID) == 0
            || std::strcmp (factoryId, CLAP_PRESET_DISCOVERY_FACTORY_ID_COMPAT) == 0))
        return &presetDiscoveryFactory;
    return nullptr;
}

bool AmbrelAcousticAudioProcessor::supportsPresetLoad() const noexcept { return true; }

// The wrapper tells the host a preset loaded when this returns true; a refusal is told here.
bool AmbrelAcousticAudioProcessor::presetLoadFromLocation (uint32_t locationKind, const char* location,
                                                           const char* loadKey) noexcept
{
    juce::String error;
    if (const auto* preset = presetAt (locationKind, location, loadKey, error))
    {
        const auto applied = applyFactoryPreset (*preset, apvts);
        if (applied.wasOk())
            return true;
        error = applied.getErrorMessage();
    }
    reportPresetLoadError (locationKind, location, loadKey, 0, error);
    return false;
}
