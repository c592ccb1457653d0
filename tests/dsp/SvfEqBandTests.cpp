#include "../../dsp/SvfEqBand.h"
#include "SineResponse.h"
#include "TestSignals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace
{
using Type = SvfEqBand::Type;

constexpr double fs = 48000.0;

double bandGainDb (SvfEqBand& band, float gainDb, double frequencyHz)
{
    return sine_response::gainDb ([&] (float x) { return band.processSample (x, gainDb); }, frequencyHz, fs);
}

TEST (SvfEqBand, BellReachesExactlyItsGainAtItsFrequency)
{
    SvfEqBand band;
    band.setup (fs, 1000.0f, 1.0f, Type::Bell);

    EXPECT_NEAR (std::pow (10.0, bandGainDb (band, 6.0f, 1000.0) / 20.0), std::pow (10.0, 6.0 / 20.0), 1.0e-4);
}

TEST (SvfEqBand, ZeroDecibelsIsTheIdentityForEveryType)
{
    std::mt19937 generator (3);
    std::uniform_real_distribution<float> distribution (-1.0f, 1.0f);

    for (auto type : { Type::Bell, Type::LowShelf, Type::HighShelf })
    {
        SvfEqBand band;
        band.setup (fs, 700.0f, 0.7f, type);

        for (int i = 0; i < 4096; ++i)
        {
            const auto x = distribution (generator);
            ASSERT_EQ (band.processSample (x, 0.0f), x) << "type " << static_cast<int> (type) << ", sample " << i;
        }
    }
}

TEST (SvfEqBand, UnsetBandPassesItsInput)
{
    SvfEqBand band;
    for (auto x : test_signals::sine (440.0, fs, 1000, 0.8f))
        ASSERT_EQ (band.processSample (x, 12.0f), x);
}

// A constant input measures the DC gain, an alternating one the Nyquist gain.
float settledGain (SvfEqBand& band, float gainDb, bool atNyquist)
{
    float output = 0.0f;
    for (int i = 0; i < 48000; ++i)
    {
        const auto x = atNyquist && (i % 2 != 0) ? -1.0f : 1.0f;
        output = band.processSample (x, gainDb) * x;
    }
    return output;
}

struct ExtremeCase
{
    const char* name;
    Type type;
    float gainDb;
    bool atNyquist;
    double expectedGain;
    double tolerance;
};

void PrintTo (const ExtremeCase& c, std::ostream* os) { *os << c.name; }

class SvfEqBandShelves : public testing::TestWithParam<ExtremeCase>
{
};

TEST_P (SvfEqBandShelves, ReachTheirGainAtTheEndOfTheSpectrum)
{
    const auto& c = GetParam();
    SvfEqBand band;
    band.setup (fs, 1000.0f, 0.7071f, c.type);

    EXPECT_NEAR (settledGain (band, c.gainDb, c.atNyquist), c.expectedGain, c.tolerance);
}

INSTANTIATE_TEST_SUITE_P (
    DcAndNyquist, SvfEqBandShelves,
    testing::Values (ExtremeCase { "LowShelfBoostAtDc", Type::LowShelf, 6.0f, false, 1.9952623, 1.0e-4 },
                     ExtremeCase { "LowShelfMinus100AtDc", Type::LowShelf, -100.0f, false, 1.0e-5, 1.0e-5 },
                     ExtremeCase { "LowShelfLeavesNyquist", Type::LowShelf, -100.0f, true, 1.0, 1.0e-3 },
                     ExtremeCase { "HighShelfCutAtNyquist", Type::HighShelf, -12.0f, true, 0.25118864, 1.0e-4 },
                     ExtremeCase { "HighShelfLeavesDc", Type::HighShelf, -12.0f, false, 1.0, 1.0e-4 }),
    [] (const auto& testCase) { return std::string (testCase.param.name); });

TEST (SvfEqBand, MinusHundredDecibelBellIsANotchAtItsFrequency)
{
    SvfEqBand band;
    band.setup (fs, 2000.0f, 1.0f, Type::Bell);

    EXPECT_LT (bandGainDb (band, -100.0f, 2000.0), -80.0);

    band.reset();
    EXPECT_GT (bandGainDb (band, -100.0f, 200.0), -1.0);
}

TEST (SvfEqBand, FrequencyAboveTheLimitBehavesAsTheLimit)
{
    SvfEqBand tooHigh, atLimit;
    tooHigh.setup (fs, 30000.0f, 1.0f, Type::Bell);
    atLimit.setup (fs, 0.45f * 48000.0f, 1.0f, Type::Bell);

    for (auto x : test_signals::sine (15000.0, fs, 2000, 0.5f))
        ASSERT_EQ (tooHigh.processSample (x, -9.0f), atLimit.processSample (x, -9.0f));
}

TEST (SvfEqBand, NanGainSpoilsOnlyItsOwnSample)
{
    SvfEqBand band, reference;
    band.setup (fs, 1000.0f, 1.0f, Type::Bell);
    reference.setup (fs, 1000.0f, 1.0f, Type::Bell);

    const auto input = test_signals::sine (1000.0, fs, 600, 0.5f);
    for (size_t i = 0; i < input.size(); ++i)
    {
        const auto gainDb = i == 300 ? std::nanf ("") : 6.0f;
        const auto output = band.processSample (input[i], gainDb);
        const auto expected = reference.processSample (input[i], 6.0f);

        if (i == 300)
            EXPECT_TRUE (std::isnan (output));
        else
            ASSERT_EQ (output, expected) << "sample " << i;
    }
}

TEST (SvfEqBand, NonFiniteInputIsClearedByReset)
{
    SvfEqBand band;
    band.setup (fs, 1000.0f, 1.0f, Type::Bell);
    band.processSample (std::nanf (""), 6.0f);
    band.reset();

    for (auto x : test_signals::sine (1000.0, fs, 1000, 0.5f))
        ASSERT_TRUE (std::isfinite (band.processSample (x, 6.0f)));
}

TEST (SvfEqBand, ResetEqualsAFreshSetup)
{
    SvfEqBand used, fresh;
    used.setup (fs, 500.0f, 0.9f, Type::LowShelf);
    fresh.setup (fs, 500.0f, 0.9f, Type::LowShelf);

    for (auto x : test_signals::sine (300.0, fs, 1000, 0.7f))
        used.processSample (x, 4.0f);
    used.reset();

    for (auto x : test_signals::sine (800.0, fs, 1000, 0.7f))
        ASSERT_EQ (used.processSample (x, 4.0f), fresh.processSample (x, 4.0f));
}
} // namespace
