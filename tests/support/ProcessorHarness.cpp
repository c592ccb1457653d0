/*
 * Builds prepared processors, sets and reads their parameters through the parameter tree, and
 * renders buffers in host-sized blocks. render and renderHostBypassed share renderInBlocks, which
 * slices a copy of the input into blocks that alias its channel memory, so processing each block
 * in place fills the returned buffer. stateEnvelope and multichannel build inputs for tests.
 */
#include "ProcessorHarness.h"

namespace test_support
{
std::unique_ptr<AmbrelAcousticAudioProcessor> makePreparedProcessor (double sampleRate, int blockSize, int numChannels,
                                                                     const Settings& settings)
{
    auto processor = std::make_unique<AmbrelAcousticAudioProcessor>();
    // Any channel count other than 1 gets stereo.
    const auto set = numChannels == 1 ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo();

    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (set);
    layout.outputBuses.add (set);
    processor->setBusesLayout (layout);

    for (const auto& [id, value] : settings)
        setParameter (*processor, id, value);

    // The rate and block size are recorded on the processor before prepareToPlay, as a host does.
    processor->setRateAndBufferSizeDetails (sampleRate, blockSize);
    processor->prepareToPlay (sampleRate, blockSize);
    return processor;
}

void setParameter (AmbrelAcousticAudioProcessor& processor, const juce::String& id, float realValue)
{
    auto* parameter = processor.apvts.getParameter (id);
    jassert (parameter != nullptr);
    // convertTo0to1 maps the real value through the parameter's range, such as a choice index to
    // its normalised position, and setValueNotifyingHost then informs listeners as a host change
    // would.
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (realValue));
}

float getParameter (AmbrelAcousticAudioProcessor& processor, const juce::String& id)
{
    // Reads the raw real value, not the normalised one.
    return processor.apvts.getRawParameterValue (id)->load();
}

namespace
{
template <typename ProcessBlock>
juce::AudioBuffer<float> renderInBlocks (const juce::AudioBuffer<float>& input, int hostBlockSize,
                                         const std::function<void (int)>& beforeBlock, ProcessBlock&& process)
{
    juce::AudioBuffer<float> output (input);
    juce::MidiBuffer midi;

    // The last block is shorter when the length is not a multiple: 1000 samples in blocks of 256
    // give 256, 256, 256 and 232.
    for (int start = 0; start < output.getNumSamples(); start += hostBlockSize)
    {
        if (beforeBlock)
            beforeBlock (start);

        const auto length = juce::jmin (hostBlockSize, output.getNumSamples() - start);
        // This constructor refers to output's channels from start without copying, so process
        // writes into output.
        juce::AudioBuffer<float> block (output.getArrayOfWritePointers(), output.getNumChannels(), start, length);
        process (block, midi);
    }

    return output;
}
} // namespace

juce::AudioBuffer<float> render (AmbrelAcousticAudioProcessor& processor, const juce::AudioBuffer<float>& input,
                                 int hostBlockSize, const std::function<void (int)>& beforeBlock)
{
    return renderInBlocks (input, hostBlockSize, beforeBlock,
                           [&] (auto& block, auto& midi) { processor.processBlock (block, midi); });
}

juce::AudioBuffer<float> renderHostBypassed (AmbrelAcousticAudioProcessor& processor,
                                             const juce::AudioBuffer<float>& input, int hostBlockSize)
{
    return renderInBlocks (input, hostBlockSize, {},
                           [&] (auto& block, auto& midi) { processor.processBlockBypassed (block, midi); });
}

juce::MemoryBlock stateEnvelope (std::string_view text, juce::uint32 magic)
{
    juce::MemoryBlock block;
    juce::MemoryOutputStream out (block, false);
    // JUCE writes the magic and the length as little-endian 32-bit ints; the length excludes the
    // trailing zero.
    out.writeInt (static_cast<int> (magic));
    out.writeInt (static_cast<int> (text.size()));
    out.write (text.data(), text.size());
    out.writeByte (0);
    out.flush();
    return block;
}

juce::AudioBuffer<float> multichannel (const std::vector<float>& samples, int numChannels)
{
    juce::AudioBuffer<float> buffer (numChannels, static_cast<int> (samples.size()));
    for (int ch = 0; ch < numChannels; ++ch)
        buffer.copyFrom (ch, 0, samples.data(), static_cast<int> (samples.size()));
    return buffer;
}
} // namespace test_support
