/*
 * Measures input and output levels on the audio thread and publishes them, with the compressor's
 * gain reduction, as relaxed atomics that any thread can read. keepInput copies a block's input
 * into a preallocated store before the chain overwrites the buffer, and measureOutput then
 * measures the kept input and the processed output together. A block that cannot be kept has its
 * input measured at once and its output alone later.
 */
#include "Meters.h"

void Meters::prepare (double sampleRate, int maxBlockSize)
{
    const juce::dsp::ProcessSpec spec { sampleRate, static_cast<juce::uint32> (maxBlockSize), 2 };
    input.prepare (spec);
    output.prepare (spec);
    // Sized to the largest prepared block, so keepInput copies without having to allocate.
    keptInput.setSize (2, maxBlockSize, false, false, true);
    keptChannels = keptSamples = 0;
}

void Meters::measureUnchanged (const juce::AudioBuffer<float>& buffer) noexcept
{
    RmsClipFollower::processPair (input, buffer, output, buffer);
}

void Meters::keepInput (const juce::AudioBuffer<float>& buffer, int numChannels, int numSamples) noexcept
{
    keptChannels = juce::jmin (numChannels, keptInput.getNumChannels());
    keptSamples = numSamples;

    // A block with no channels, or longer than prepared, is not kept: keptChannels drops to 0, so
    // measureOutput measures the output alone.
    if (keptChannels > 0 && numSamples <= keptInput.getNumSamples())
    {
        for (int ch = 0; ch < keptChannels; ++ch)
            keptInput.copyFrom (ch, 0, buffer, ch, 0, numSamples);
    }
    else
    {
        keptChannels = 0;
        input.process (buffer);
    }
}

void Meters::measureOutput (const juce::AudioBuffer<float>& buffer) noexcept
{
    if (keptChannels > 0)
    {
        const juce::AudioBuffer<float> kept (keptInput.getArrayOfWritePointers(), keptChannels, keptSamples);
        RmsClipFollower::processPair (input, kept, output, buffer);
    }
    else
    {
        output.process (buffer);
    }
}

MeterValues Meters::read() const noexcept
{
    constexpr auto relaxed = std::memory_order_relaxed;
    return { input.levelDb.load (relaxed), input.clip.load (relaxed), output.levelDb.load (relaxed),
             output.clip.load (relaxed), gainReductionDb.load (relaxed) };
}

void Meters::show (const MeterValues& values) noexcept
{
    constexpr auto relaxed = std::memory_order_relaxed;
    input.levelDb.store (values.inputLevelDb, relaxed);
    input.clip.store (values.inputClip, relaxed);
    output.levelDb.store (values.outputLevelDb, relaxed);
    output.clip.store (values.outputClip, relaxed);
    gainReductionDb.store (values.gainReductionDb, relaxed);
}
