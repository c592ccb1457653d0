// The filters' two-channel paths put the channels in vector lanes. Each lane must be exactly one
// channel's own filter: the same samples as running a separate scalar filter per channel, with
// no leak from one channel into the other, and the states written back where they belong.

#include "../../dsp/FixedSlopeFilter.h"
#include "../../dsp/SvfEqBand.h"
#include "../../dsp/TptBandPass.h"

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int numFrames = 3000;

/** Two different signals, so that a lane mix-up shows. */
struct StereoSignal
{
    std::vector<float> left, right;

    explicit StereoSignal (int seed)
    {
        juce::Random random (seed);
        for (int i = 0; i < numFrames; ++i)
        {
            left.push_back (random.nextFloat() * 2.0f - 1.0f);
            right.push_back (0.1f * std::sin (0.01f * static_cast<float> (i)));
        }
    }

    FloatLanes frame (int i) const
    {
        return FloatLanes { left[(size_t) i], right[(size_t) i], 0.0f, 0.0f };
    }
};
} // namespace

TEST (StereoLanes, EqBandPairMatchesOneBandPerChannel)
{
    const StereoSignal signal (1);

    for (const auto type : { SvfEqBand::Type::Bell, SvfEqBand::Type::LowShelf, SvfEqBand::Type::HighShelf })
    {
        SCOPED_TRACE (static_cast<int> (type));
        SvfEqBand scalar[2], laned[2];
        for (auto* bands : { &scalar, &laned })
            for (auto& band : *bands)
                band.setup (sampleRate, 1200.0f, 0.8f, type);

        // A gain that moves every frame, then holds, so that the shared gain cache is used both ways.
        SvfEqBand::Pair pair (laned);
        for (int i = 0; i < numFrames; ++i)
        {
            const auto gainDb = i < numFrames / 2 ? -12.0f + 0.01f * static_cast<float> (i) : 4.5f;
            const auto y = pair.process (signal.frame (i), gainDb);
            ASSERT_EQ (y[0], scalar[0].processSample (signal.left[(size_t) i], gainDb)) << i;
            ASSERT_EQ (y[1], scalar[1].processSample (signal.right[(size_t) i], gainDb)) << i;
        }

        // The states written back carry on exactly where the scalar bands are.
        pair.store (laned, 2);
        for (int ch = 0; ch < 2; ++ch)
            EXPECT_EQ (laned[ch].processSample (0.5f, 3.0f), scalar[ch].processSample (0.5f, 3.0f)) << ch;
    }
}

TEST (StereoLanes, EqBandPairStoresOnlyTheChannelsInUse)
{
    SvfEqBand bands[2];
    for (auto& band : bands)
        band.setup (sampleRate, 1200.0f, 0.8f, SvfEqBand::Type::Bell);

    SvfEqBand untouched = bands[1];
    SvfEqBand::Pair pair (bands);
    for (int i = 0; i < 100; ++i)
        pair.process (FloatLanes { 1.0f, 1.0f, 0.0f, 0.0f }, 6.0f);
    pair.store (bands, 1);

    EXPECT_EQ (bands[1].processSample (0.25f, 6.0f), untouched.processSample (0.25f, 6.0f));
}

TEST (StereoLanes, BandPassPairMatchesOneFilterPerChannel)
{
    const StereoSignal signal (2);
    TptBandPass scalar[2], laned[2];
    for (auto* filters : { &scalar, &laned })
        for (auto& filter : *filters)
            filter.prepare (sampleRate, 3121.0f, 1.0f);

    TptBandPass::Pair pair (laned);
    for (int i = 0; i < numFrames; ++i)
    {
        const auto y = pair.process (signal.frame (i));
        ASSERT_EQ (y[0], scalar[0].processSample (signal.left[(size_t) i])) << i;
        ASSERT_EQ (y[1], scalar[1].processSample (signal.right[(size_t) i])) << i;
    }

    pair.store (laned, 2);
    for (int ch = 0; ch < 2; ++ch)
        EXPECT_EQ (laned[ch].processSample (0.5f), scalar[ch].processSample (0.5f)) << ch;
}

TEST (StereoLanes, FixedSlopeFrameMatchesTheChannelsOneByOne)
{
    const StereoSignal signal (3);

    for (const auto order : { 1, 2, 3, 4 })
    {
        for (const auto kind : { FixedSlopeFilter::Kind::HighPass, FixedSlopeFilter::Kind::LowPass })
        {
            SCOPED_TRACE (testing::Message() << "order " << order << ", kind " << static_cast<int> (kind));
            FixedSlopeFilter byChannel, byFrame;
            byChannel.prepare (sampleRate, kind, 900.0f, order);
            byFrame.prepare (sampleRate, kind, 900.0f, order);

            for (int i = 0; i < numFrames; ++i)
            {
                const auto y = byFrame.processFrame (signal.frame (i));
                ASSERT_EQ (y[0], byChannel.processSample (0, signal.left[(size_t) i])) << i;
                ASSERT_EQ (y[1], byChannel.processSample (1, signal.right[(size_t) i])) << i;
            }
        }
    }
}
