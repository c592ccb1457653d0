/*
 * Checks that the oversampler and compressor allocate nothing while processing and resetting once
 * prepared. Each test prepares outside an AllocationCounter, builds its buffers there too, and
 * only then counts the calls made on them.
 */
#include "../../dsp/PolyphaseOversampler.h"
#include "../../dsp/SingleKnobCompressor.h"
#include "AllocationCounter.h"
#include "TestSignals.h"

#include <gtest/gtest.h>

// The DSP classes that hold buffers sized while preparing: their processing and resets, which
// run on the audio thread, never allocate, whatever the block length or channel count within
// what was prepared.
namespace
{
constexpr double fs = 48000.0;
constexpr int maxBlockSize = 480;

// Fills every channel with the same 1 kHz sine of amplitude one at fs.
juce::AudioBuffer<float> sineBuffer (int numChannels, int numSamples)
{
    juce::AudioBuffer<float> buffer (numChannels, numSamples);
    const auto sine = test_signals::sine (1000.0, fs, numSamples, 1.0f);
    for (int ch = 0; ch < numChannels; ++ch)
        buffer.copyFrom (ch, 0, sine.data(), numSamples);
    return buffer;
}

TEST (DspAllocation, PolyphaseOversamplerProcessingAndReset)
{
    for (const auto numStages : { 1, 2 })
    {
        for (const auto numChannels : { 1, 2 })
        {
            PolyphaseOversampler oversampler;
            oversampler.prepare (test_signals::spec (48000.0, numChannels, maxBlockSize), { numStages });
            auto buffer = sineBuffer (numChannels, maxBlockSize);

            const AllocationCounter allocations;
            // Full, one-sample and odd-length blocks, with a reset after each length, all counted
            // by the one counter.
            for (const auto length : { maxBlockSize, 1, 17, maxBlockSize })
            {
                // Fewer channels than prepared as well as all of them.
                for (const auto channels : { numChannels, 1 })
                {
                    juce::dsp::AudioBlock<float> block (buffer.getArrayOfWritePointers(),
                                                        static_cast<size_t> (channels), static_cast<size_t> (length));
                    auto high = oversampler.processSamplesUp (block);
                    // Writes into the oversampled block between up and down, as a processing stage
                    // would.
                    high.multiplyBy (0.5f);
                    oversampler.processSamplesDown (block);
                }
                oversampler.reset();
            }
            EXPECT_EQ (allocations.count(), 0) << numStages << " stages, " << numChannels << " channels";
        }
    }
}

TEST (DspAllocation, SingleKnobCompressorProcessingAndReset)
{
    for (int numChannels : { 1, 2 })
    {
        SingleKnobCompressor compressor;
        compressor.prepare (test_signals::spec (fs, numChannels, maxBlockSize));
        // Four prepared block lengths of sine, processed in one call.
        auto buffer = sineBuffer (numChannels, 4 * maxBlockSize);
        juce::AudioBuffer<float> mono (1, maxBlockSize);
        mono.clear();

        const AllocationCounter allocations;
        compressor.process (juce::dsp::AudioBlock<float> (buffer), { 1.0f });
        compressor.reset();
        // On the two-channel pass this feeds a one-channel block to a compressor prepared for two.
        compressor.process (juce::dsp::AudioBlock<float> (mono), { 0.5f });
        EXPECT_EQ (allocations.count(), 0) << numChannels << " channels";
    }
}
} // namespace
