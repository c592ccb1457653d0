// The filters' two-channel paths put the channels in vector lanes. Each lane must be exactly one
// channel's own filter: the same samples as running a separate scalar filter per channel (for the
// fixed-slope sections, JUCE's IIR filter that they replace), with no leak from one channel into
// the other, and the states written back where they belong.

#include "../../dsp/FixedSlopeFilter.h"
#include "../../dsp/SvfEqBand.h"
#include "../../dsp/TptBandPass.h"
#include "TestSignals.h"

#include <juce_core/juce_core.h>
#include <juce_dsp/juce_dsp.h>

#include <gtest/gtest.h>

namespace
{
constexpr double sampleRate = 48000.0;
// Half of this, frame 1500, is where the gain stops ramping and where the cascades are reset.
constexpr int numFrames = 3000;

/** Two different signals, so that a lane mix-up shows. */
struct StereoSignal
{
    // Left is uniform noise in [-1, 1), right a slow low sine, so output from the wrong lane
    // cannot pass by chance.
    std::vector<float> left, right;

    explicit StereoSignal (int seed)
    {
        juce::Random random (seed);
        for (int i = 0; i < numFrames; ++i)
        {
            left.push_back (random.nextFloat() * 2.0f - 1.0f);
            // A step of 0.01 radian per sample gives a period of about 628 samples, at amplitude
            // 0.1.
            right.push_back (0.1f * std::sin (0.01f * static_cast<float> (i)));
        }
    }

    // Channel i goes into lanes 0 and 1, and lanes 2 and 3 hold zeros. The index is not checked,
    // so i must be below numFrames.
    FloatLanes frame (int i) const { return FloatLanes { left[(size_t) i], right[(size_t) i], 0.0f, 0.0f }; }
};
} // namespace

TEST (StereoLanes, EqBandPairMatchesOneBandPerChannel)
{
    const StereoSignal signal (1);

    for (const auto type : { SvfEqBand::Type::Bell, SvfEqBand::Type::LowShelf })
    {
        SCOPED_TRACE (static_cast<int> (type));
        // The scalar bands are the reference, and the laned ones are loaded into a Pair. Both sets
        // are prepared alike, so they start from the same state.
        SvfEqBand scalar[2], laned[2];
        for (auto* bands : { &scalar, &laned })
            for (auto& band : *bands)
                band.prepare (test_signals::spec (sampleRate), { 1200.0f, 0.8f, type });

        // A gain that moves every frame, then holds, so that the shared gain cache is used both ways.
        SvfEqBand::Pair pair (laned);
        for (int i = 0; i < numFrames; ++i)
        {
            // The gain ramps from -12 dB at frame 0 to 2.99 dB at frame 1499, then holds at 4.5 dB
            // from frame 1500 on.
            const auto gainDb = i < numFrames / 2 ? -12.0f + 0.01f * static_cast<float> (i) : 4.5f;
            const auto y = pair.process (signal.frame (i), gainDb);
            // Exact equality per lane and per frame, with the frame index printed on failure.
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
        band.prepare (test_signals::spec (sampleRate), { 1200.0f, 0.8f, SvfEqBand::Type::Bell });

    // A copy of band 1 taken before the Pair sees any input, kept for comparison.
    SvfEqBand untouched = bands[1];
    SvfEqBand::Pair pair (bands);
    for (int i = 0; i < 100; ++i)
        pair.process (FloatLanes { 1.0f, 1.0f, 0.0f, 0.0f }, 6.0f);
    // A count of 1 must write back lane 0 only. Band 1 must then still behave like the copy,
    // despite 100 frames of input in lane 1.
    pair.store (bands, 1);

    EXPECT_EQ (bands[1].processSample (0.25f, 6.0f), untouched.processSample (0.25f, 6.0f));
}

TEST (StereoLanes, BandPassPairMatchesOneFilterPerChannel)
{
    const StereoSignal signal (2);
    TptBandPass scalar[2], laned[2];
    for (auto* filters : { &scalar, &laned })
        for (auto& filter : *filters)
            filter.prepare (test_signals::spec (sampleRate), { 3121.0f, 1.0f });

    TptBandPass::Pair pair (laned);
    for (int i = 0; i < numFrames; ++i)
    {
        const auto y = pair.process (signal.frame (i));
        ASSERT_EQ (y[0], scalar[0].processSample (signal.left[(size_t) i])) << i;
        ASSERT_EQ (y[1], scalar[1].processSample (signal.right[(size_t) i])) << i;
    }

    // Both lanes are written back, and one more sample must then agree with each scalar filter.
    pair.store (laned, 2);
    for (int ch = 0; ch < 2; ++ch)
        EXPECT_EQ (laned[ch].processSample (0.5f), scalar[ch].processSample (0.5f)) << ch;
}

namespace
{
/** JUCE's filters for one channel, cascaded as each order of FixedSlopeFilter cascades them, with
    the sections' Butterworth coefficients worked out in single precision. */
struct JuceCascade
{
    using Coefficients = juce::dsp::IIR::Coefficients<float>;
    // The sections run in series, each keeping its own state.
    std::vector<juce::dsp::IIR::Filter<float>> sections;

    JuceCascade (FixedSlopeFilter::Kind kind, float fs, float cutoffHz, int order)
    {
        const auto lowPass = kind == FixedSlopeFilter::Kind::LowPass;
        // The cutoff is capped at 0.45 fs: 25000 Hz at 44100 Hz becomes 19845 Hz.
        const auto fc = std::min (0.45f * fs, cutoffHz);
        // Prewarped bilinear constant: at 900 Hz and 48 kHz, k = tan(π·900/48000) ≈ 0.0590. At the
        // 19845 Hz cap it is about 6.31.
        const auto k = std::tan (fc * 3.1415927f / fs);

        const auto firstOrder = [&] {
            // A first-order section whose coefficients are given to JUCE as b0, b1, a0, a1.
            return lowPass ? new Coefficients (k, k, k + 1.0f, k - 1.0f)
                           : new Coefficients (1.0f, -1.0f, k + 1.0f, k - 1.0f);
        };
        const auto biquad = [&] (float q)
        {
            // Using 1/k for the low-pass lets one formula serve both kinds, with only the signs of
            // b1 and a1 changing.
            const auto n = lowPass ? 1.0f / k : k;
            const auto c1 = 1.0f / (1.0f + n / q + n * n);
            const auto a1 = lowPass ? 2.0f * c1 * (1.0f - n * n) : 2.0f * c1 * (n * n - 1.0f);
            // Given as b0, b1, b2, a0, a1, a2, with a0 set to 1 because c1 already divides
            // through.
            return new Coefficients (c1, lowPass ? 2.0f * c1 : -2.0f * c1, c1, 1.0f, a1, c1 * (1.0f - n / q + n * n));
        };

        // Order 1 is one first-order section, order 2 one biquad at Q 0.7071, and order 3 a
        // first-order section plus a biquad at Q 1. Order 4, and any other value, falls to the
        // default pair of biquads.
        switch (order)
        {
            case 1:
                add (firstOrder());
                break;
            case 2:
                add (biquad (0.7071f));
                break;
            case 3:
                add (firstOrder());
                add (biquad (1.0f));
                break;
            default:
                add (biquad (0.541196f));
                add (biquad (1.306563f));
                break;
        }
    }

    void add (Coefficients* coefficients)
    {
        // The reference-counted Ptr takes the raw pointer made by the lambdas, and reset clears
        // the new section's state.
        sections.emplace_back (Coefficients::Ptr (coefficients));
        sections.back().reset();
    }

    float processSample (float x)
    {
        for (auto& section : sections)
            x = section.processSample (x);
        return x;
    }

    void reset()
    {
        for (auto& section : sections)
            section.reset();
    }
};
} // namespace

TEST (StereoLanes, FixedSlopeLanesEqualJucesFilterPerChannel)
{
    const StereoSignal signal (3);

    // The cases are a mid cutoff at 48 kHz, a low 80 Hz cutoff at 44.1 kHz, and 25000 Hz at 44.1
    // kHz, which both sides cap at 0.45 fs.
    for (const auto& [rate, cutoffHz] :
         std::vector<std::pair<double, float>> { { sampleRate, 900.0f }, { 44100.0, 80.0f }, { 44100.0, 25000.0f } })
    {
        for (const auto order : { 1, 2, 3, 4 })
        {
            for (const auto kind : { FixedSlopeFilter::Kind::HighPass, FixedSlopeFilter::Kind::LowPass })
            {
                SCOPED_TRACE (testing::Message() << rate << " Hz, cutoff " << cutoffHz << ", order " << order
                                                 << ", kind " << static_cast<int> (kind));
                FixedSlopeFilter filter;
                filter.prepare (test_signals::spec (rate), { kind, cutoffHz, order });
                JuceCascade left (kind, static_cast<float> (rate), cutoffHz, order),
                    right (kind, static_cast<float> (rate), cutoffHz, order);

                for (int i = 0; i < numFrames; ++i)
                {
                    // All three filters are reset at frame 1500, and the lanes must still match
                    // afterwards, so reset must clear both lanes' state.
                    if (i == numFrames / 2)
                    {
                        filter.reset();
                        left.reset();
                        right.reset();
                    }

                    // processFrame runs both channels at once, each in its own lane, and each lane
                    // is compared with its own JUCE cascade.
                    const auto y = filter.processFrame (signal.frame (i));
                    ASSERT_EQ (y[0], left.processSample (signal.left[(size_t) i])) << i;
                    ASSERT_EQ (y[1], right.processSample (signal.right[(size_t) i])) << i;
                }
            }
        }
    }
}
