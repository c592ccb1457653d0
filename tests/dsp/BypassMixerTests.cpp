/*
 * Tests the mixer's dry path and bypass fade. Each block is first given to push, then read back
 * with outputDry or mixed with crossfade. The checks are: the dry output is the input delayed by
 * exactly the prepared number of samples, reset empties that delay, a bypass fades processed audio
 * to dry over 15 ms, and resumes reports true once after dry output.
 */
#include "../../dsp/BypassMixer.h"

#include <gtest/gtest.h>

namespace
{
constexpr double rate = 48000.0;

/** Sample i of channel ch: distinct everywhere, so a sample taken from the wrong place shows. */
float signalAt (int ch, int i) { return static_cast<float> (i + 1) + (ch == 0 ? 0.0f : 0.5f); }

// One parameter set: the delay in samples, the length of every pushed block, and the largest block
// size passed to prepare.
struct DelayCase
{
    int delay, blockSize, maxBlockSize;
};

class BypassMixerDelay : public testing::TestWithParam<DelayCase>
{
};

// The dry signal is the input delayed by exactly the given number of samples, for block sizes on
// both sides of the delay line's length, and however the blocks fall against it.
TEST_P (BypassMixerDelay, DrySignalIsTheInputDelayedExactly)
{
    const auto [delay, blockSize, maxBlockSize] = GetParam();
    BypassMixer mixer;
    mixer.prepare ({ rate, static_cast<juce::uint32> (maxBlockSize), 2 }, delay, true);

    // The input length is not a multiple of every block size, so the last block is short. With
    // blocks of 13, for example, fifteen full blocks cover 195 samples and a 5-sample block ends
    // the run.
    constexpr int length = 200;
    for (int start = 0; start < length; start += blockSize)
    {
        const auto numSamples = std::min (blockSize, length - start);
        juce::AudioBuffer<float> block (2, numSamples);
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < numSamples; ++i)
                block.setSample (ch, i, signalAt (ch, start + i));

        ASSERT_TRUE (mixer.fits (2, numSamples));
        mixer.push (block, 2, numSamples);
        mixer.outputDry (block, 2, numSamples);

        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < numSamples; ++i)
            {
                const auto n = start + i;
                // The delay line starts empty, so the first delay samples must read zero. After
                // that, with a delay of 8, output sample 10 of channel 0 must be signalAt (0, 2),
                // which is 3.
                ASSERT_EQ (block.getSample (ch, i), n < delay ? 0.0f : signalAt (ch, n - delay))
                    << "channel " << ch << ", sample " << n;
            }
    }
}

// Blocks of 1, 7, 8, 9 and 64 fall below, on and above a delay of 8. Delay 0 must pass the input
// straight through. Delay 30 in blocks of 13 makes each read reach back across block boundaries.
INSTANTIATE_TEST_SUITE_P (DelaysAndBlocks, BypassMixerDelay,
                          testing::Values (DelayCase { 8, 1, 64 }, DelayCase { 8, 7, 64 }, DelayCase { 8, 8, 64 },
                                           DelayCase { 8, 9, 64 }, DelayCase { 8, 64, 64 }, DelayCase { 0, 5, 16 },
                                           DelayCase { 1, 3, 16 }, DelayCase { 30, 13, 32 }));

TEST (BypassMixer, ResetEmptiesTheDelayLine)
{
    BypassMixer mixer;
    mixer.prepare ({ rate, 16, 1 }, 8, true);

    juce::AudioBuffer<float> block (1, 16);
    for (int i = 0; i < 16; ++i)
        block.setSample (0, i, 1.0f);
    // Sixteen ones fill the line before reset. If any were kept, the first 8 outputs after the
    // second push would be 1 rather than 0.
    mixer.push (block, 1, 16);
    mixer.reset();

    mixer.push (block, 1, 16);
    mixer.outputDry (block, 1, 16);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ (block.getSample (0, i), i < 8 ? 0.0f : 1.0f) << i;
}

TEST (BypassMixer, CrossfadeGoesFromProcessedToDryInFifteenMilliseconds)
{
    BypassMixer mixer;
    // 0.015 s at 48 kHz gives 720 samples.
    const auto fadeLength = static_cast<int> (0.015 * rate);
    mixer.prepare ({ rate, 1024, 1 }, 0, false);
    mixer.setBypassed (true);
    ASSERT_TRUE (mixer.isFading());

    juce::AudioBuffer<float> dry (1, 1024), processed (1, 1024);
    dry.clear();
    for (int i = 0; i < 1024; ++i)
        processed.setSample (0, i, 1.0f);
    // With delay 0 and a silent dry signal, every output sample equals the weight left on the
    // processed signal.
    mixer.push (dry, 1, 1024);
    mixer.crossfade (processed, 1, 1024);

    // The weight steps before the first sample is written, giving 1 - 1/720 at sample 0 and 1 -
    // 360/720 = 0.5 at sample 359. It reaches exactly 0 at sample 719, when the fade ends within
    // this single block.
    EXPECT_NEAR (processed.getSample (0, 0), 1.0f - 1.0f / static_cast<float> (fadeLength), 1.0e-6f);
    EXPECT_NEAR (processed.getSample (0, fadeLength / 2 - 1), 0.5f, 1.0e-4f);
    EXPECT_EQ (processed.getSample (0, fadeLength - 1), 0.0f);
    EXPECT_FALSE (mixer.isFading());
}

TEST (BypassMixer, ResumesOnceAfterOutputtingDry)
{
    BypassMixer mixer;
    mixer.prepare ({ rate, 8, 1 }, 2, true);
    // Nothing has been output dry yet.
    EXPECT_FALSE (mixer.resumes());

    juce::AudioBuffer<float> block (1, 8);
    block.clear();
    mixer.push (block, 1, 8);
    mixer.outputDry (block, 1, 8);

    // The second call must read false: the flag is taken once.
    EXPECT_TRUE (mixer.resumes());
    EXPECT_FALSE (mixer.resumes());
}
} // namespace
