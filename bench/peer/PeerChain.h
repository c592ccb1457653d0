#pragma once

#include "PluginLoader.h"

#include <memory>
#include <vector>

namespace peer_bench
{
/** The open-source chain that does our plug-in's job, hosted as a DAW hosts it: LSP Parametric
    Equalizer x16 Stereo with all sixteen bands in use, LSP Compressor Stereo compressing, Calf
    Saturator saturating. Settings go by the parameter names the host shows, so a renamed
    parameter in another version of the plug-ins is an error, not a silent default. */
class PeerChain
{
public:
    /** True when the plug-ins' bundles are installed where LV2 hosts look for them. */
    static bool isInstalled();

    /** The bundle folders looked for and how to install them, for the message when they are not. */
    static juce::String installHint();

    /** Loads, sets up and prepares the chain on the message thread, stereo; fills error and gives
        nothing when any plug-in or setting fails. */
    static std::unique_ptr<PeerChain> open (hosting::PluginLoader& loader, double sampleRate, int blockSize,
                                            juce::String& error);

    /** One host block through the three plug-ins in turn, in place. */
    void processBlock (juce::AudioBuffer<float>& block);

    /** Every setting as the host reads it back, one line per plug-in. */
    juce::StringArray describeSettings() const;

private:
    explicit PeerChain (std::vector<std::unique_ptr<juce::AudioPluginInstance>> plugins);

    std::vector<std::unique_ptr<juce::AudioPluginInstance>> plugins;
    juce::MidiBuffer midi;
};
} // namespace peer_bench
