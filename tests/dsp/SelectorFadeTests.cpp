#include "../../dsp/SelectorFade.h"

#include <gtest/gtest.h>

namespace
{
/** Each choice's path turns every sample into a value of its own, so the blend can be read off. */
float levelOf (int choice) { return static_cast<float> (choice + 1); }

class Fade : public testing::Test
{
protected:
    void SetUp() override
    {
        fade.length = 480;
        fade.current = fade.previous = 0;
        scratch.setSize (2, 512);
    }

    /** Runs one block of `numSamples` with the choice; returns the block's channel 0. */
    std::vector<float> run (int choice, int numSamples)
    {
        juce::AudioBuffer<float> block (2, numSamples);
        block.clear();
        fade.process (
            choice, block, scratch, 2, numSamples,
            [] (int c, juce::AudioBuffer<float>& target)
            {
                for (int ch = 0; ch < 2; ++ch)
                    for (int i = 0; i < target.getNumSamples(); ++i)
                        target.setSample (ch, i, levelOf (c));
            },
            [this] (int c) { switches.push_back (c); });
        return { block.getReadPointer (0), block.getReadPointer (0) + numSamples };
    }

    SelectorFade fade;
    juce::AudioBuffer<float> scratch;
    std::vector<int> switches;
};
} // namespace

TEST_F (Fade, BlendsLinearlyOverItsLengthAcrossSubBlocks)
{
    std::vector<float> out;
    for (int block = 0; block < 5; ++block)
    {
        const auto part = run (1, 128);
        out.insert (out.end(), part.begin(), part.end());
    }

    EXPECT_EQ (switches, std::vector<int> { 1 });
    // First sample after the switch: 1/480 of the new path, 479/480 of the old one.
    EXPECT_FLOAT_EQ (out[0], levelOf (0) + (levelOf (1) - levelOf (0)) / 480.0f);
    for (int i = 0; i < 480; ++i)
        ASSERT_NEAR (out[static_cast<size_t> (i)],
                     levelOf (0) + (levelOf (1) - levelOf (0)) * static_cast<float> (i + 1) / 480.0f, 1.0e-5f);
    for (size_t i = 479; i < out.size(); ++i)
        ASSERT_EQ (out[i], levelOf (1)) << i;
    EXPECT_EQ (fade.remaining, 0);
}

TEST_F (Fade, AChangeDuringAFadeRestartsFromTheChoiceFadingIn)
{
    // 2 -> 1, and 5 ms later back to 2: a full new fade from 1 to 2, and 2 is set up afresh.
    fade.current = fade.previous = 2;
    run (1, 240);
    const auto second = run (2, 240);

    EXPECT_EQ (switches, (std::vector<int> { 1, 2 }));
    EXPECT_FLOAT_EQ (second[0], levelOf (1) + (levelOf (2) - levelOf (1)) / 480.0f);
    EXPECT_EQ (fade.previous, 1);
    EXPECT_EQ (fade.remaining, 240);
}

TEST_F (Fade, SteadyChoicesAndBlocksTooLargeForTheScratchRunOnlyTheCurrentPath)
{
    EXPECT_EQ (run (0, 64), std::vector<float> (64, levelOf (0)));
    EXPECT_TRUE (switches.empty());

    // The scratch holds 512 samples: a longer block cuts over without a fade rather than allocate.
    EXPECT_EQ (run (2, 600), std::vector<float> (600, levelOf (2)));
    EXPECT_EQ (fade.remaining, 0);
}
