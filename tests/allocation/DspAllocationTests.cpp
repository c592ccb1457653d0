#include "../../dsp/FixedSlopeFilter.h"
#include "../../dsp/LineInputEqChain.h"
#include "../../dsp/SingleKnobCompressor.h"
#include "../../processor/LineVoicings.h"
#include "AllocationCounter.h"
#include "TestSignals.h"

#include <gtest/gtest.h>

// The DSP classes' processing and resets, which run on the audio thread, never allocate.
namespace
{
constexpr double fs = 48000.0;

TEST (DspAllocation, FixedSlopeFilterProcessingAndReset)
{
    // Every order change resizes the sections' state, which must happen while preparing.
    FixedSlopeFilter filter;
    const auto input = test_signals::sine (1000.0, fs, 512, 0.5f);

    for (auto order : { 1, 4, 2, 3, 1 })
    {
        filter.prepare (fs, FixedSlopeFilter::Kind::LowPass, 2000.0f, order);

        const AllocationCounter allocations;
        for (int pass = 0; pass < 2; ++pass)
        {
            for (auto x : input)
                filter.processFrame (FloatLanes { x, -x, 0.0f, 0.0f });
            filter.reset();
        }
        EXPECT_EQ (allocations.count(), 0) << "order " << order;
    }
}

TEST (DspAllocation, LineInputEqChainProcessingAndReset)
{
    for (auto writeVoicing : { LineVoicings::writeLine1, LineVoicings::writeLine2 })
    {
        LineInputEqChain chain;
        writeVoicing (chain);
        chain.prepare (fs);
        std::vector<float> left (512, 0.25f), right (512, -0.25f);
        float* channels[] { left.data(), right.data() };

        const AllocationCounter allocations;
        chain.processBlock (channels, 2, 512);
        chain.reset();
        chain.processBlock (channels, 1, 512);
        EXPECT_EQ (allocations.count(), 0);
    }
}

TEST (DspAllocation, SingleKnobCompressorProcessingAndReset)
{
    constexpr int blockSize = 480;
    for (int numChannels : { 1, 2 })
    {
        SingleKnobCompressor compressor;
        compressor.prepare (fs, numChannels, blockSize);
        juce::AudioBuffer<float> buffer (numChannels, 4 * blockSize), mono (1, blockSize);
        for (int ch = 0; ch < numChannels; ++ch)
            buffer.copyFrom (ch, 0, test_signals::sine (1000.0, fs, 4 * blockSize, 1.0f).data(), 4 * blockSize);
        mono.clear();

        const AllocationCounter allocations;
        compressor.processBlock (buffer, 1.0f);
        compressor.reset();
        compressor.processBlock (mono, 0.5f);
        EXPECT_EQ (allocations.count(), 0) << numChannels << " channels";
    }
}
} // namespace
