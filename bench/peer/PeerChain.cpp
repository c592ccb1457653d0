#include "PeerChain.h"

#include "MessagePump.h"

#include <cmath>

namespace peer_bench
{
namespace
{
/** A parameter by the name the host shows, and the value as the host's text for it: a number in
    the port's own units, or a choice's label. */
struct Setting
{
    juce::String name;
    juce::String value;
};

struct PeerPlugin
{
    const char* bundleName;
    const char* uri;
    std::vector<Setting> settings;
};

juce::String number (double value) { return juce::String (value, 4); }

/** Sixteen bells from 40 Hz to 16 kHz, about 0.6 octave apart, boosting 3 dB and cutting 2 dB in
    turn so that every band filters. LSP takes a band's gain as an amplitude ratio. */
std::vector<Setting> equaliserSettings()
{
    constexpr int bands = 16;
    constexpr double lowestHz = 40.0, highestHz = 16000.0;
    std::vector<Setting> settings { { "Equalizer mode", "IIR" } };

    for (int band = 0; band < bands; ++band)
    {
        const auto index = juce::String (band);
        const auto hz = lowestHz * std::pow (highestHz / lowestHz, band / (bands - 1.0));
        const auto gainDb = band % 2 == 0 ? 3.0 : -2.0;
        settings.push_back ({ "Filter type " + index, "Bell" });
        settings.push_back ({ "Filter mode " + index, "RLC (BT)" });
        settings.push_back ({ "Filter slope " + index, "x1" });
        settings.push_back ({ "Frequency " + index, number (hz) });
        settings.push_back ({ "Gain " + index, number (std::pow (10.0, gainDb / 20.0)) });
        settings.push_back ({ "Quality factor " + index, number (1.0) });
    }
    return settings;
}

std::vector<PeerPlugin> peerPlugins()
{
    return {
        { "lsp-plugins.lv2", "http://lsp-plug.in/plugins/lv2/para_equalizer_x16_stereo", equaliserSettings() },
        { "lsp-plugins.lv2",
          "http://lsp-plug.in/plugins/lv2/compressor_stereo",
          {
              { "Compression mode", "Down" },
              { "Sidechain mode", "RMS" },
              { "Attack threshold", number (0.1) }, // -20 dBFS
              { "Ratio", number (4.0) },
              { "Attack time", number (10.0) }, // ms
              { "Release time", number (100.0) }, // ms
              { "Makeup gain", number (2.0) }, // +6 dB
          } },
        { "calf.lv2",
          "http://calf.sourceforge.net/plugins/Saturator",
          {
              { "Saturation", number (5.0) },
              { "Blend", number (10.0) },
              { "Mix", number (1.0) },
              // Its optional filters before and after the shaping stay off: the sixteen bands
              // already stand for our filters, and with them on the chain takes half as long again.
              { "Activate Pre", number (0.0) },
              { "Activate Post", number (0.0) },
          } },
    };
}

/** Where Debian and a local install put LV2 bundles. */
juce::Array<juce::File> lv2Folders() { return { juce::File ("/usr/lib/lv2"), juce::File ("/usr/local/lib/lv2") }; }

juce::File findBundle (const char* bundleName)
{
    for (const auto& folder : lv2Folders())
        if (const auto bundle = folder.getChildFile (bundleName); bundle.isDirectory())
            return bundle;
    return {};
}

juce::AudioProcessorParameter* parameterNamed (juce::AudioPluginInstance& plugin, const juce::String& name)
{
    for (auto* parameter : plugin.getParameters())
        if (parameter->getName (1024) == name)
            return parameter;
    return nullptr;
}

/** Sets one parameter as the host's automation would; a choice label the host does not know is an
    error, not the default without a word. */
bool apply (juce::AudioPluginInstance& plugin, const Setting& setting, juce::String& error)
{
    auto* parameter = parameterNamed (plugin, setting.name);
    if (parameter == nullptr)
    {
        error = plugin.getName() + " has no parameter named \"" + setting.name + "\"";
        return false;
    }

    const auto choices = parameter->getAllValueStrings();
    if (! choices.isEmpty() && ! choices.contains (setting.value))
    {
        error = plugin.getName() + ": \"" + setting.name + "\" has no choice \"" + setting.value + "\"";
        return false;
    }

    parameter->setValueNotifyingHost (parameter->getValueForText (setting.value));
    return true;
}

/** Whether the plug-in still holds the setting after it has run with it. */
bool holds (juce::AudioPluginInstance& plugin, const Setting& setting, juce::String& error)
{
    auto* parameter = parameterNamed (plugin, setting.name);
    if (parameter != nullptr && std::abs (parameter->getValue() - parameter->getValueForText (setting.value)) < 1.0e-5f)
        return true;

    error = plugin.getName() + ": \"" + setting.name + "\" did not keep " + setting.value;
    return false;
}
} // namespace

bool PeerChain::isInstalled()
{
    for (const auto& plugin : peerPlugins())
        if (! findBundle (plugin.bundleName).isDirectory())
            return false;
    return true;
}

juce::String PeerChain::installHint()
{
    juce::StringArray folders;
    for (const auto& folder : lv2Folders())
        folders.add (folder.getFullPathName());
    return "lsp-plugins.lv2 and calf.lv2 were not found in " + folders.joinIntoString (" or ")
           + " (Debian: apt-get install lsp-plugins-lv2 calf-plugins)";
}

std::unique_ptr<PeerChain> PeerChain::open (hosting::PluginLoader& loader, double sampleRate, int blockSize,
                                            juce::String& error)
{
    std::vector<std::unique_ptr<juce::AudioPluginInstance>> plugins;
    const auto peers = peerPlugins();

    for (const auto& peer : peers)
    {
        const hosting::PluginLocation location { hosting::PluginFormat::lv2, findBundle (peer.bundleName), peer.uri };
        auto plugin = loader.loadInstalled (location, sampleRate, blockSize, error);
        if (plugin == nullptr)
            return {};

        const auto stereo = juce::AudioChannelSet::stereo();
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (stereo);
        layout.outputBuses.add (stereo);
        if (! plugin->setBusesLayout (layout))
        {
            error = plugin->getName() + " refuses a stereo layout";
            return {};
        }

        // JUCE's LV2 host makes a new instance in prepareToPlay: the settings come after it.
        plugin->prepareToPlay (sampleRate, blockSize);
        for (const auto& setting : peer.settings)
            if (! apply (*plugin, setting, error))
                return {};

        plugins.push_back (std::move (plugin));
    }

    std::unique_ptr<PeerChain> chain (new PeerChain (std::move (plugins)));

    // A few silent blocks and the message loop, so that the settings reach the plug-ins' ports.
    juce::AudioBuffer<float> silence (2, blockSize);
    for (int i = 0; i < 4; ++i)
    {
        silence.clear();
        chain->processBlock (silence);
        hosting::pumpMessagesFor (10);
    }

    for (size_t i = 0; i < peers.size(); ++i)
        for (const auto& setting : peers[i].settings)
            if (! holds (*chain->plugins[i], setting, error))
                return {};

    return chain;
}

PeerChain::PeerChain (std::vector<std::unique_ptr<juce::AudioPluginInstance>> instances) :
    plugins (std::move (instances))
{
}

void PeerChain::processBlock (juce::AudioBuffer<float>& block)
{
    for (auto& plugin : plugins)
    {
        midi.clear();
        plugin->processBlock (block, midi);
    }
}

juce::StringArray PeerChain::describeSettings() const
{
    juce::StringArray lines;
    const auto peers = peerPlugins();

    for (size_t i = 0; i < plugins.size(); ++i)
    {
        juce::StringArray settings;
        for (const auto& setting : peers[i].settings)
            if (auto* parameter = parameterNamed (*plugins[i], setting.name))
                settings.add (setting.name + " = " + parameter->getText (parameter->getValue(), 64));
        lines.add (plugins[i]->getName() + ": " + settings.joinIntoString (", "));
    }
    return lines;
}
} // namespace peer_bench
