#pragma once

#include "../../processor/PluginProcessor.h"

#include <functional>
#include <memory>
#include <string_view>

/** Builds, drives and inspects the processor the way a host does. */
namespace test_support
{
using Settings = std::vector<std::pair<juce::String, float>>;

/** A processor with a mono or stereo layout, prepared for the rate and block size. Settings
    (parameter ID, real value) are applied before the preparation, so nothing ramps towards them. */
std::unique_ptr<AmbrelAcousticAudioProcessor>
    makePreparedProcessor (double sampleRate, int blockSize, int numChannels = 2, const Settings& settings = {});

/** Sets a parameter from its real value (dB, choice index, 0/1), as the host would. */
void setParameter (AmbrelAcousticAudioProcessor& processor, const juce::String& id, float realValue);

float getParameter (AmbrelAcousticAudioProcessor& processor, const juce::String& id);

/** Runs the input through the processor in host blocks of the given size and returns the output.
    beforeBlock, when given, is called with the block's first sample index before each block. */
juce::AudioBuffer<float> render (AmbrelAcousticAudioProcessor& processor, const juce::AudioBuffer<float>& input,
                                 int hostBlockSize, const std::function<void (int)>& beforeBlock = {});

/** As render, through the host's own bypass (processBlockBypassed). */
juce::AudioBuffer<float> renderHostBypassed (AmbrelAcousticAudioProcessor& processor,
                                             const juce::AudioBuffer<float>& input, int hostBlockSize);

/** A buffer with the same mono signal on every channel. */
juce::AudioBuffer<float> multichannel (const std::vector<float>& samples, int numChannels);

/** Saved-state bytes as hosts store them: the magic number, the text's length, the text as it
    is (any bytes) and a terminating zero. */
juce::MemoryBlock stateEnvelope (std::string_view text, juce::uint32 magic = 0x21324356);
} // namespace test_support
