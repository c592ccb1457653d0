/*
 * Checks the saturator's curve at a few points, the DC blocker's time constant at three rates, and
 * a quiet sine's gain, second harmonic and DC through a fully prepared processor. It also requires
 * the block loops (baseline, chosen and, where the processor allows, wide) to give exactly the
 * bits of the per-sample Saturator::shape.
 */
#include "../../dsp/DcBlocker.h"
#include "../../dsp/Saturator.h"
#include "../../dsp/WideLoops.h"
#include "ProcessorHarness.h"
#include "TestSignals.h"
#include "WideLoopCheck.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

TEST (Saturator, ShapesConstantsAsymmetrically)
{
    // The curve is asymmetric: +1 gives 0.818, but -1 gives -0.780, and -10 stops near -0.931
    // while +10 reaches 1.000.
    const std::pair<float, float> cases[] {
        { 1.0f, 0.818f }, { -1.0f, -0.780f }, { 10.0f, 1.000f }, { -10.0f, -0.931f }, { 0.0f, 0.0f }
    };
    for (const auto& [input, expected] : cases)
        EXPECT_NEAR (Saturator::shape (input), expected, 0.0015f) << input;

    // Loud negative peaks stop at tanh (-5/3), the lowest value the quadratic stage can reach.
    EXPECT_NEAR (Saturator::shape (-1.0e6f), std::tanh (-5.0f / 3.0f), 1.0e-3f);
    // NaN must pass through as NaN.
    EXPECT_TRUE (std::isnan (Saturator::shape (std::numeric_limits<float>::quiet_NaN())));
}

TEST (Saturator, DcBlockerPullsAnOffsetBackWithA32MsTimeConstant)
{
    for (const auto rate : { 44100.0, 48000.0, 96000.0 })
    {
        DcBlocker blocker;
        blocker.prepare (test_signals::spec (rate));

        int samplesToOneOverE = 0;
        // A unit step goes in; this counts samples until the output falls to 1/e.
        while (blocker.process (1.0f) > std::exp (-1.0f))
            ++samplesToOneOverE;

        // 1 / (10 pi) is about 31.8 ms, or about 1528 samples at 48 kHz; the tolerance is 0.5 ms
        // at every rate.
        EXPECT_NEAR (samplesToOneOverE / rate, 1.0 / (10.0 * M_PI), 0.0005) << rate;
    }
}

TEST (Saturator, LiftsAQuietSineBy1Point2DbWithTheSecondHarmonic25DbDown)
{
    // Everything else neutral: the filters at their defaults pass 1 and 2 kHz, the compressor at 0.
    constexpr double rate = 48000.0;
    auto processor = test_support::makePreparedProcessor (rate, 480);
    const auto input = test_signals::sine (1000.0, rate, 48000, 0.01f);
    const auto output = test_support::render (*processor, test_support::multichannel (input, 2), 480);

    // Only the second half second is measured, after the processor has settled.
    const auto* settled = output.getReadPointer (0, 24000);
    const auto fundamental = test_signals::amplitudeAt (settled, 24000, 1000.0, rate);
    const auto second = test_signals::amplitudeAt (settled, 24000, 2000.0, rate);
    const auto dc = std::abs (std::accumulate (settled, settled + 24000, 0.0) / 24000.0);

    // The fundamental must come out 1.2 dB above the 0.01 input amplitude, within 0.1 dB.
    EXPECT_NEAR (test_signals::toDb (fundamental / 0.01), 1.2, 0.1);
    EXPECT_NEAR (test_signals::toDb (second / fundamental), -25.0, 1.0);
    EXPECT_LT (dc, 1.0e-5);
}

// The block loops must give shape()'s exact bits, in every lane and in the scalar tail.
TEST (Saturator, BlockLoopsMatchTheSampleFormBitForBit)
{
    const auto input =
        test_support::awkwardSamples ({ -3.3333f, -3.33331f, -3.33329f, 4.97f, -4.97f, 1.0f, -1.0f }, 8.0f);
    std::vector<float> expected (input.size());
    // The reference bits come from the per-sample function.
    std::transform (input.begin(), input.end(), expected.begin(), Saturator::shape);

    std::vector<std::pair<const char*, void (*) (float*, size_t) noexcept>> loops {
        { "baseline", Saturator::shapeBlockBaseline }, { "chosen", Saturator::shapeBlock }
    };
    // The wide loop is tested only where WideLoops::available() says this processor runs it.
    if (WideLoops::available())
        loops.emplace_back ("wide", Saturator::shapeBlockWide);

    // Each loop is run in place over slices of the input and compared bit for bit against the
    // reference.
    for (const auto& [name, loop] : loops)
        test_support::expectSameBitsOnSlices (
            input, expected, [loop = loop] (float* block, size_t n, size_t) { loop (block, n); }, name);
}
