/*
 * Checks PolyphaseOversampler against juce::dsp::Oversampling with the half-band polyphase IIR
 * filters, for both loop kinds, 1 or 2 stages and 1 or 2 channels. Both run the same 200 random
 * blocks: upsample, apply the same nonlinear bend at the high rate, then downsample. The outputs
 * must agree sample for sample, and the latencies must be equal.
 */
#include "../../dsp/PolyphaseOversampler.h"
#include "TestSignals.h"

#include <gtest/gtest.h>

namespace
{
using JuceOversampling = juce::dsp::Oversampling<float>;

/** Something nonlinear to do at the high rate, as the saturator and the compressor do. */
void bend (juce::dsp::AudioBlock<float> block)
{
    for (size_t ch = 0; ch < block.getNumChannels(); ++ch)
        for (size_t i = 0; i < block.getNumSamples(); ++i)
        {
            auto& x = block.getChannelPointer (ch)[i];
            // Example: x = 0.5 becomes 0.4 + 0.0375 = 0.4375.
            x = 0.8f * x + 0.15f * x * x;
        }
}
} // namespace

// Both kinds of loop: those compiled for the filter shapes JUCE designs, and the general ones that
// would serve a shape without compiled loops.
class PolyphaseOversamplerLoops : public testing::TestWithParam<PolyphaseOversampler::Loops>
{
};

TEST_P (PolyphaseOversamplerLoops, GiveJucesOversamplingSampleForSample)
{
    constexpr int maxBlock = 256;

    for (const auto numStages : { 1, 2 })
    {
        for (const auto numChannels : { 1, 2 })
        {
            SCOPED_TRACE (testing::Message() << numStages << " stages, " << numChannels << " channels");

            // In JUCE the factor argument is the number of 2x stages, so numStages of 2 means 4x.
            JuceOversampling reference ((size_t) numChannels, (size_t) numStages,
                                        JuceOversampling::filterHalfBandPolyphaseIIR, true, false);
            reference.initProcessing (maxBlock);
            PolyphaseOversampler oversampler;
            oversampler.prepare (test_signals::spec (48000.0, numChannels, maxBlock), { numStages, GetParam() });
            // Latencies must match before any samples are compared.
            EXPECT_EQ (oversampler.getLatencyInSamples(), reference.getLatencyInSamples());

            // The seed depends on the configuration, so every run of one configuration sees the
            // same blocks.
            juce::Random random (numStages * 10 + numChannels);
            juce::AudioBuffer<float> a (numChannels, maxBlock), b (numChannels, maxBlock);

            for (int block = 0; block < 200; ++block)
            {
                // Varying block sizes, tiny tails that exercise the states' snap to zero, and a reset.
                const auto length = block % 7 == 0 ? maxBlock : 1 + random.nextInt (maxBlock);
                // Blocks 4, 9, 14 and so on are scaled to about 1e-9.
                const auto scale = block % 5 == 4 ? 1.0e-9f : 1.0f;
                for (int ch = 0; ch < numChannels; ++ch)
                    for (int i = 0; i < length; ++i)
                        a.setSample (ch, i, scale * (random.nextFloat() * 2.0f - 1.0f));
                // b starts as an exact copy of a, so both oversamplers get identical input.
                b.makeCopyOf (a);

                // Both are reset together mid-run; their outputs must still agree afterwards.
                if (block == 100)
                {
                    reference.reset();
                    oversampler.reset();
                }

                juce::dsp::AudioBlock<float> expected (a.getArrayOfWritePointers(), (size_t) numChannels,
                                                       (size_t) length);
                bend (reference.processSamplesUp (expected).getSubsetChannelBlock (0, (size_t) numChannels));
                reference.processSamplesDown (expected);

                juce::dsp::AudioBlock<float> actual (b.getArrayOfWritePointers(), (size_t) numChannels,
                                                     (size_t) length);
                const auto up = oversampler.processSamplesUp (actual);
                // The high-rate block is length times 2^numStages long; for example, 100 samples
                // with 2 stages give 400.
                ASSERT_EQ (up.getNumSamples(), (size_t) (length << numStages));
                bend (up);
                oversampler.processSamplesDown (actual);

                for (int ch = 0; ch < numChannels; ++ch)
                    for (int i = 0; i < length; ++i)
                        ASSERT_EQ (b.getSample (ch, i), a.getSample (ch, i)) << "block " << block << " sample " << i;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P (Loops, PolyphaseOversamplerLoops,
                          testing::Values (PolyphaseOversampler::Loops::compiled, PolyphaseOversampler::Loops::general),
                          [] (const testing::TestParamInfo<PolyphaseOversampler::Loops>& loops)
                          {
                              // These strings become the test names' suffixes.
                              switch (loops.param)
                              {
                                  case PolyphaseOversampler::Loops::compiled:
                                      return "Compiled";
                                  case PolyphaseOversampler::Loops::general:
                                  default:
                                      return "General";
                              }
                          });
