#include "../../dsp/AutoThresholdDynamicBand.h"
#include "TestSignals.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace
{
constexpr double fs = 48000.0;
constexpr int rampSamples = 240; // 5 ms at 48 kHz

class AutoThresholdDynamicBandTest : public testing::Test
{
protected:
    void SetUp() override { band.prepare (test_signals::spec (fs), { 0.01, 0.2, 0.045 }); }

    std::vector<float> run (const std::vector<float>& sidechain, float maxCutDb)
    {
        std::vector<float> offsets;
        for (auto x : sidechain)
            offsets.push_back (band.processSidechainSample (x, maxCutDb));
        return offsets;
    }

    AutoThresholdDynamicBand band;
};

TEST_F (AutoThresholdDynamicBandTest, SteadySineIsCutToTheLimitHeldAndReleased)
{
    const auto seconds = 60;
    const auto offsets = run (test_signals::sine (1000.0, fs, seconds * static_cast<int> (fs), 0.1f), 6.0f);
    // The threshold starts at -100 dB, so the -20 dB sine is far above it at first.
    for (auto i = static_cast<size_t> (0.05 * fs); i < static_cast<size_t> (6.0 * fs); ++i)
        ASSERT_EQ (offsets[i], -6.0f) << "at " << static_cast<double> (i) / fs << " s";

    // Once the threshold has caught up with the level, the cut returns to (nearly) nothing.
    const auto lastSecond = std::vector<float> (offsets.end() - static_cast<long> (fs), offsets.end());
    EXPECT_GT (*std::min_element (lastSecond.begin(), lastSecond.end()), -0.01f);

    for (auto offset : offsets)
        ASSERT_TRUE (offset <= 0.0f && offset >= -6.0f);
}

TEST_F (AutoThresholdDynamicBandTest, CutIsEvaluatedOnCallsOneFiveNine)
{
    // Silence on call 1 gives no cut; the loud samples that follow count from call 5 on.
    std::vector<float> sidechain (64, 0.5f);
    sidechain[0] = 0.0f;
    const auto offsets = run (sidechain, 200.0f);

    for (int call = 1; call <= 4; ++call)
        EXPECT_EQ (offsets[static_cast<size_t> (call - 1)], 0.0f) << "call " << call;

    EXPECT_LT (offsets[4], 0.0f);

    // Between two evaluations the offset moves in equal steps; a new evaluation changes the step.
    const auto stepAt = [&] (int call)
    { return offsets[static_cast<size_t> (call - 1)] - offsets[static_cast<size_t> (call - 2)]; };

    for (int call = 6; call <= 40; ++call)
    {
        const auto evaluated = (call - 1) % 4 == 0;
        const auto change = std::abs (stepAt (call) - stepAt (call - 1));

        if (evaluated)
            EXPECT_GT (change, 1.0e-4f) << "call " << call;
        else
            EXPECT_LT (change, 2.0e-5f) << "call " << call;
    }
}

TEST_F (AutoThresholdDynamicBandTest, OffsetRampsOverFiveMilliseconds)
{
    std::vector<float> sidechain (1000, 0.5f);
    sidechain[0] = 0.0f;
    const auto offsets = run (sidechain, 6.0f);

    // The cut is at its limit from the first evaluation that sees the signal (call 5).
    for (int k = 0; k < rampSamples; ++k)
        EXPECT_NEAR (offsets[static_cast<size_t> (4 + k)], -6.0f * static_cast<float> (k + 1) / rampSamples, 1.0e-4f);

    EXPECT_EQ (offsets[4 + rampSamples - 1], -6.0f);
    for (size_t i = 4 + rampSamples; i < offsets.size(); ++i)
        ASSERT_EQ (offsets[i], -6.0f);
}

TEST_F (AutoThresholdDynamicBandTest, NewTargetRestartsTheRampFromTheCurrentValue)
{
    std::vector<float> sidechain (4 + 100, 0.5f);
    sidechain[0] = 0.0f;
    auto offsets = run (sidechain, 6.0f);
    const auto reached = offsets.back();

    // A smaller limit in the middle of the ramp: the new ramp starts where the old one stood.
    const auto next = run ({ 0.5f, 0.5f }, 1.0f);
    EXPECT_NEAR (next[0], reached + (-1.0f - reached) / rampSamples, 1.0e-5f);
    EXPECT_NEAR (next[1] - next[0], (-1.0f - reached) / rampSamples, 1.0e-5f);
}

TEST_F (AutoThresholdDynamicBandTest, NoCutWithoutAPositiveLimit)
{
    for (auto maxCutDb : { 0.0f, -3.0f })
    {
        band.reset();
        for (auto offset : run (test_signals::sine (3000.0, fs, 48000, 0.9f), maxCutDb))
            ASSERT_EQ (offset, 0.0f) << "limit " << maxCutDb;
    }
}

TEST_F (AutoThresholdDynamicBandTest, SilenceGivesNoCut)
{
    for (auto offset : run (std::vector<float> (48000, 0.0f), 6.0f))
        ASSERT_EQ (offset, 0.0f);
}

TEST_F (AutoThresholdDynamicBandTest, NonFiniteSidechainIsClearedByReset)
{
    run ({ std::nanf (""), std::numeric_limits<float>::infinity() }, 6.0f);
    band.reset();

    for (auto offset : run (test_signals::sine (1000.0, fs, 4800, 0.1f), 6.0f))
        ASSERT_TRUE (offset <= 0.0f && offset >= -6.0f);
}

TEST_F (AutoThresholdDynamicBandTest, ResetStartsTheThresholdAgain)
{
    const auto sine = test_signals::sine (1000.0, fs, 30 * 48000, 0.1f);
    run (sine, 6.0f);
    band.reset();

    EXPECT_EQ (run (sine, 6.0f)[static_cast<size_t> (fs)], -6.0f);
}
} // namespace
