/*
 * Exercises RmsClipFollower at 48 kHz: a meter that reports a smoothed mean square of up to two
 * channels as levelDb, with a -100 dB floor, and holds a clip flag for a time after a full-scale
 * sample. Tests drive it through process with constant or random blocks and read both atomics
 * after each step. They pin the attack and release time constants, the clip hold and threshold,
 * the channel averaging, recovery after a NaN, and that processPair matches two followers used one
 * at a time, bit for bit.
 */
#include "../../dsp/RmsClipFollower.h"
#include "TestSignals.h"

#include <gtest/gtest.h>

namespace
{
// Every sample of every channel equals value.
juce::AudioBuffer<float> constant (int numChannels, int numSamples, float value)
{
    juce::AudioBuffer<float> buffer (numChannels, numSamples);
    for (int ch = 0; ch < numChannels; ++ch)
        juce::FloatVectorOperations::fill (buffer.getWritePointer (ch), value, numSamples);
    return buffer;
}

class Follower : public testing::Test
{
protected:
    // Each test starts from a follower prepared for 48 kHz.
    void SetUp() override { follower.prepare (test_signals::spec (48000.0)); }

    /** Processes blocks of 480 samples until `samples` have passed. */
    void feed (int numChannels, int samples, float value)
    {
        const auto block = constant (numChannels, 480, value);
        // Rounds up to whole 480-sample blocks: 2400 samples is 5 blocks, and 100 samples still
        // processes one.
        for (int done = 0; done < samples; done += 480)
            follower.process (block);
    }

    RmsClipFollower follower;
};
} // namespace

TEST_F (Follower, SilenceReadsTheFloorWithoutClip)
{
    feed (2, 4800, 0.0f);
    EXPECT_EQ (follower.levelDb.load(), -100.0f);
    EXPECT_FALSE (follower.clip.load());
}

TEST_F (Follower, RisesWithA50MsAndFallsWithA150MsTimeConstant)
{
    // One time constant of a steady 0 dBFS level: the mean square reaches 1 - 1/e.
    feed (2, 2400, 0.5f);
    // 2400 samples is 50 ms. A 0.5 level has a mean square of 0.25, which after one time constant
    // reaches 0.25 × (1 - 1/e), about -8.0 dB.
    EXPECT_NEAR (follower.levelDb.load(), 10.0 * std::log10 (0.25 * (1.0 - std::exp (-1.0))), 0.05);

    feed (2, 96000, 0.5f);
    // Two more seconds settle it at 0.25, i.e. -6.02 dB.
    EXPECT_NEAR (follower.levelDb.load(), 20.0 * std::log10 (0.5), 0.01);

    feed (2, 7200, 0.0f);
    // 7200 silent samples are 150 ms, one release time constant, leaving 0.25/e, about -10.4 dB.
    EXPECT_NEAR (follower.levelDb.load(), 10.0 * std::log10 (0.25 * std::exp (-1.0)), 0.05);
}

TEST_F (Follower, FullScaleHoldsTheClipFlagFor72000SamplesAt48kHz)
{
    feed (2, 96000, 1.0f);
    // A steady 0 dBFS input reads 0 dB and sets the clip flag.
    EXPECT_NEAR (follower.levelDb.load(), 0.0f, 0.01f);
    EXPECT_TRUE (follower.clip.load());

    // The hold counts down from the last full-scale sample.
    const auto quiet = constant (2, 1, 0.5f);
    // Single-sample blocks below full scale: the flag stays set for 71999 of them and clears on
    // the 72000th, 1.5 s at 48 kHz.
    for (int i = 0; i < 72000; ++i)
    {
        follower.process (quiet);
        ASSERT_EQ (follower.clip.load(), i < 71999) << i;
    }
}

TEST_F (Follower, ClipNeedsFullScale)
{
    for (const auto& [value, clips] :
         std::vector<std::pair<float, bool>> { { 1.0f, true }, { -1.0f, true }, { 0.9999f, false } })
    {
        // Prepared again for each case, so a flag held from the previous case cannot carry over.
        follower.prepare (test_signals::spec (48000.0));
        auto block = constant (2, 64, 0.0f);
        // One sample on the second channel, so the check covers channel 1 and both signs; 0.9999
        // stays below the threshold.
        block.setSample (1, 10, value);
        follower.process (block);
        EXPECT_EQ (follower.clip.load(), clips) << value;
    }
}

TEST_F (Follower, AveragesTheSquaresOfAtMostTwoChannels)
{
    RmsClipFollower mono, stereo, threeChannels;
    for (auto* f : { &mono, &stereo, &threeChannels })
        f->prepare (test_signals::spec (48000.0));

    // The same 0.5 signal three ways: alone, beside a silent channel, and beside a silent channel
    // plus a third channel at 0.9.
    auto oneChannel = constant (1, 96000, 0.5f);
    auto twoChannels = constant (2, 96000, 0.0f);
    twoChannels.copyFrom (0, 0, oneChannel, 0, 0, 96000);
    auto three = constant (3, 96000, 0.9f);
    three.copyFrom (0, 0, oneChannel, 0, 0, 96000);
    three.clear (1, 0, 96000);

    mono.process (oneChannel);
    stereo.process (twoChannels);
    threeChannels.process (three);

    EXPECT_NEAR (mono.levelDb.load(), 20.0 * std::log10 (0.5), 0.01);
    // One channel at 0.25 and one silent channel average to 0.125, about -9.03 dB.
    EXPECT_NEAR (stereo.levelDb.load(), 10.0 * std::log10 (0.25 / 2.0), 0.01);
    // The third channel at 0.9 would raise the level if it counted; matching the stereo reading
    // shows it is left out.
    EXPECT_NEAR (threeChannels.levelDb.load(), stereo.levelDb.load(), 1.0e-4);
    EXPECT_FALSE (threeChannels.clip.load());
}

TEST_F (Follower, NaNReadsTheFloorForItsBlockAndTheNextBlocksMeasure)
{
    feed (2, 9600, 0.5f);
    auto poisoned = constant (2, 480, 0.5f);
    // One NaN in channel 0 of a 0.5 block.
    poisoned.setSample (0, 100, std::numeric_limits<float>::quiet_NaN());
    follower.process (poisoned);
    // The block that holds the NaN reads the floor.
    EXPECT_EQ (follower.levelDb.load(), -100.0f);

    feed (2, 480, 0.5f);
    // One clean block later the reading is finite and back up, so the NaN did not stay in the
    // averaged state.
    EXPECT_GT (follower.levelDb.load(), -30.0f);
    EXPECT_TRUE (std::isfinite (follower.levelDb.load()));
}

TEST_F (Follower, EmptyBuffersChangeNothing)
{
    feed (2, 4800, 0.5f);
    const auto level = follower.levelDb.load();
    // Zero samples, then zero channels; both must leave the level as it was.
    follower.process (juce::AudioBuffer<float> (2, 0));
    follower.process (juce::AudioBuffer<float> (0, 64));
    EXPECT_EQ (follower.levelDb.load(), level);
}

TEST (FollowerPair, MeasuresEachBufferExactlyAsAFollowerOfItsOwn)
{
    // Two signals that differ in level, channel count and clipping, and a block of another
    // length, which the pair hands to the followers one by one.
    struct Case
    {
        // The channel counts of the two buffers and the length of the second; 479 makes the pair's
        // two blocks differ in length.
        int firstChannels, secondChannels, secondLength;
    };

    for (const auto [firstChannels, secondChannels, secondLength] :
         { Case { 2, 2, 480 }, Case { 1, 2, 480 }, Case { 3, 1, 480 }, Case { 2, 2, 479 } })
    {
        RmsClipFollower pairedFirst, pairedSecond, aloneFirst, aloneSecond;
        for (auto* follower : { &pairedFirst, &pairedSecond, &aloneFirst, &aloneSecond })
            follower->prepare (test_signals::spec (48000.0));

        juce::AudioBuffer<float> first (firstChannels, 480), second (secondChannels, secondLength);
        // Seeded from the case, e.g. 2, 2, 479 gives 699, so each run repeats exactly.
        juce::Random random (firstChannels * 100 + secondChannels * 10 + secondLength);

        for (int block = 0; block < 20; ++block)
        {
            // Each block the noise shrinks by 1/(1 + block). The second buffer's 1.2 scale can
            // pass full scale in early blocks, while the first peaks below 0.3, so clipping can
            // occur in one and never in the other.
            for (auto [buffer, scale] : { std::pair (&first, 0.3f), std::pair (&second, 1.2f) })
                for (int ch = 0; ch < buffer->getNumChannels(); ++ch)
                    for (int i = 0; i < buffer->getNumSamples(); ++i)
                        buffer->setSample (ch, i, scale * (2.0f * random.nextFloat() - 1.0f) / (1.0f + block));

            RmsClipFollower::processPair (pairedFirst, first, pairedSecond, second);
            aloneFirst.process (first);
            aloneSecond.process (second);

            const auto label = ::testing::Message() << firstChannels << "/" << secondChannels << " channels, "
                                                    << secondLength << " samples, block " << block;
            // Exact equality, not a tolerance: the pair must compute the same bits as separate
            // followers.
            EXPECT_EQ (pairedFirst.levelDb.load(), aloneFirst.levelDb.load()) << label;
            EXPECT_EQ (pairedSecond.levelDb.load(), aloneSecond.levelDb.load()) << label;
            EXPECT_EQ (pairedFirst.clip.load(), aloneFirst.clip.load()) << label;
            EXPECT_EQ (pairedSecond.clip.load(), aloneSecond.clip.load()) << label;
        }
    }
}
