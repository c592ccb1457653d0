/*
 * Checks SvfEqBand one channel at a time at 48 kHz. Some tests measure its sine response and
 * compare it with exact targets: its gain at f0, at DC and at Nyquist, and the bilinear-mapped
 * analog prototype elsewhere. Others feed edge inputs sample by sample through processSample: 0
 * dB, a band never prepared, a frequency above the limit, NaN gain or input, and reset. Each band
 * is prepared with a frequency, Q and type, and then given its gain in dB on every call, so one
 * band can carry several gains.
 */
#include "../../dsp/SvfEqBand.h"
#include "AnalogPrototypes.h"
#include "SineResponse.h"
#include "TestSignals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace
{
using Type = SvfEqBand::Type;

constexpr double fs = 48000.0;

// The lambda captures the band by reference, so its filter state carries on from one measurement
// to the next unless the caller resets it.
double bandGainDb (SvfEqBand& band, float gainDb, double frequencyHz)
{
    return sine_response::gainDb ([&] (float x) { return band.processSample (x, gainDb); }, frequencyHz, fs);
}

TEST (SvfEqBand, BellReachesExactlyItsGainAtItsFrequency)
{
    SvfEqBand band;
    band.prepare (test_signals::spec (fs), { 1000.0f, 1.0f, Type::Bell });

    // Compares linear amplitudes, not dB: 6 dB is 10^(6/20) ≈ 1.9953, and the tolerance is 1e-4 in
    // that unit.
    EXPECT_NEAR (std::pow (10.0, bandGainDb (band, 6.0f, 1000.0) / 20.0), std::pow (10.0, 6.0 / 20.0), 1.0e-4);
}

TEST (SvfEqBand, ZeroDecibelsIsTheIdentityForEveryType)
{
    std::mt19937 generator (3);
    std::uniform_real_distribution<float> distribution (-1.0f, 1.0f);

    for (auto type : { Type::Bell, Type::LowShelf })
    {
        SvfEqBand band;
        band.prepare (test_signals::spec (fs), { 700.0f, 0.7f, type });

        for (int i = 0; i < 4096; ++i)
        {
            const auto x = distribution (generator);
            // Exact equality: at 0 dB both types must return each input bit for bit over 4096
            // random samples, not just close to it.
            ASSERT_EQ (band.processSample (x, 0.0f), x) << "type " << static_cast<int> (type) << ", sample " << i;
        }
    }
}

// This band is never prepared, and it must still pass a 440 Hz sine unchanged even with 12 dB
// asked of it.
TEST (SvfEqBand, UnsetBandPassesItsInput)
{
    SvfEqBand band;
    for (auto x : test_signals::sine (440.0, fs, 1000, 0.8f))
        ASSERT_EQ (band.processSample (x, 12.0f), x);
}

// A constant input measures the DC gain, an alternating one the Nyquist gain.
float settledGain (SvfEqBand& band, float gainDb, bool atNyquist)
{
    // One second at 48 kHz lets the response settle, and only the last output is kept.
    float output = 0.0f;
    for (int i = 0; i < 48000; ++i)
    {
        const auto x = atNyquist && (i % 2 != 0) ? -1.0f : 1.0f;
        // Multiplying by x undoes the input's sign, so an alternating input still yields a signed
        // gain: if the band passes Nyquist at unity, odd samples give -1 × -1 = 1.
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

// Makes gtest print the case's name instead of its raw bytes.
void PrintTo (const ExtremeCase& c, std::ostream* os) { *os << c.name; }

class SvfEqBandShelves : public testing::TestWithParam<ExtremeCase>
{
};

TEST_P (SvfEqBandShelves, ReachTheirGainAtTheEndOfTheSpectrum)
{
    const auto& c = GetParam();
    SvfEqBand band;
    band.prepare (test_signals::spec (fs), { 1000.0f, 0.7071f, c.type });

    EXPECT_NEAR (settledGain (band, c.gainDb, c.atNyquist), c.expectedGain, c.tolerance);
}

INSTANTIATE_TEST_SUITE_P (
    DcAndNyquist, SvfEqBandShelves,
    testing::Values (ExtremeCase { "LowShelfBoostAtDc", Type::LowShelf, 6.0f, false, 1.9952623, 1.0e-4 },
                     ExtremeCase { "LowShelfMinus100AtDc", Type::LowShelf, -100.0f, false, 1.0e-5, 1.0e-5 },
                     ExtremeCase { "LowShelfLeavesNyquist", Type::LowShelf, -100.0f, true, 1.0, 1.0e-3 }),
    [] (const auto& testCase) { return std::string (testCase.param.name); });

// Off the band's own frequency the response depends on Q and on the frequency warping, which
// the figures at f0, DC and Nyquist cannot see.
struct ShapeCase
{
    const char* name;
    Type type;
    float frequencyHz;
    float q;
    float gainDb;
    double measuredAtHz;
};

void PrintTo (const ShapeCase& c, std::ostream* os) { *os << c.name; }

class SvfEqBandShape : public testing::TestWithParam<ShapeCase>
{
};

double prototypeGainDb (const ShapeCase& c)
{
    using namespace analog_prototype;
    // LowShelf returns from inside the switch, while Bell breaks out to the return below it.
    switch (c.type)
    {
        case Type::LowShelf:
            return toDb (lowShelf (c.measuredAtHz, c.frequencyHz, c.q, c.gainDb, fs));
        case Type::Bell:
            break;
    }
    return toDb (bell (c.measuredAtHz, c.frequencyHz, c.q, c.gainDb, fs));
}

TEST_P (SvfEqBandShape, MatchesTheBilinearMappedAnalogPrototype)
{
    const auto& c = GetParam();
    SvfEqBand band;
    band.prepare (test_signals::spec (fs), { c.frequencyHz, c.q, c.type });

    // The measured response must match the prototype to within 0.01 dB.
    EXPECT_NEAR (bandGainDb (band, c.gainDb, c.measuredAtHz), prototypeGainDb (c), 0.01);
}

// Half an octave either side of f0 (f0 / sqrt 2 and f0 * sqrt 2, to the nearest 0.5 Hz), and
// the shelves' midpoint, at two Q values; the high bands are where warping shows most.
INSTANTIATE_TEST_SUITE_P (
    HalfAnOctaveAway, SvfEqBandShape,
    testing::Values (ShapeCase { "BellQ0_92Below", Type::Bell, 400.0f, 0.92f, 9.0f, 283.0 },
                     ShapeCase { "BellQ0_92Above", Type::Bell, 400.0f, 0.92f, 9.0f, 565.5 },
                     ShapeCase { "BellQ2Below", Type::Bell, 400.0f, 2.0f, 9.0f, 283.0 },
                     ShapeCase { "BellQ2Above", Type::Bell, 400.0f, 2.0f, 9.0f, 565.5 },
                     ShapeCase { "WarpedBellQ1_41Below", Type::Bell, 8000.0f, 1.41f, -12.0f, 5657.0 },
                     ShapeCase { "WarpedBellQ1_41Above", Type::Bell, 8000.0f, 1.41f, -12.0f, 11313.5 },
                     ShapeCase { "WarpedBellQ0_44Above", Type::Bell, 8000.0f, 0.44f, -12.0f, 11313.5 },
                     ShapeCase { "LowShelfQ0_7071Below", Type::LowShelf, 150.0f, 0.7071f, 3.0f, 106.0 },
                     ShapeCase { "LowShelfQ0_7071Midpoint", Type::LowShelf, 150.0f, 0.7071f, 3.0f, 150.0 },
                     ShapeCase { "LowShelfQ0_7071Above", Type::LowShelf, 150.0f, 0.7071f, 3.0f, 212.0 },
                     ShapeCase { "LowShelfQ2Midpoint", Type::LowShelf, 150.0f, 2.0f, 3.0f, 150.0 },
                     ShapeCase { "LowShelfQ2Above", Type::LowShelf, 150.0f, 2.0f, 3.0f, 212.0 }),
    [] (const auto& testCase) { return std::string (testCase.param.name); });

TEST (SvfEqBand, MinusHundredDecibelBellIsANotchAtItsFrequency)
{
    SvfEqBand band;
    band.prepare (test_signals::spec (fs), { 2000.0f, 1.0f, Type::Bell });

    // At -100 dB the band must fall below -80 dB at its own 2 kHz, yet stay within 1 dB of unity a
    // decade lower, at 200 Hz.
    EXPECT_LT (bandGainDb (band, -100.0f, 2000.0), -80.0);

    // Clears the notch measurement's state so that the 200 Hz measurement starts fresh.
    band.reset();
    EXPECT_GT (bandGainDb (band, -100.0f, 200.0), -1.0);
}

TEST (SvfEqBand, FrequencyAboveTheLimitBehavesAsTheLimit)
{
    SvfEqBand tooHigh, atLimit;
    tooHigh.prepare (test_signals::spec (fs), { 30000.0f, 1.0f, Type::Bell });
    // The limit is 0.45 × 48000 = 21600 Hz, and a 30000 Hz request must give exactly the same
    // samples as a band prepared at that limit.
    atLimit.prepare (test_signals::spec (fs), { 0.45f * 48000.0f, 1.0f, Type::Bell });

    for (auto x : test_signals::sine (15000.0, fs, 2000, 0.5f))
        ASSERT_EQ (tooHigh.processSample (x, -9.0f), atLimit.processSample (x, -9.0f));
}

TEST (SvfEqBand, NanGainSpoilsOnlyItsOwnSample)
{
    SvfEqBand band, reference;
    band.prepare (test_signals::spec (fs), { 1000.0f, 1.0f, Type::Bell });
    reference.prepare (test_signals::spec (fs), { 1000.0f, 1.0f, Type::Bell });

    const auto input = test_signals::sine (1000.0, fs, 600, 0.5f);
    for (size_t i = 0; i < input.size(); ++i)
    {
        // Only sample 300 gets a NaN gain. Its own output must be NaN, and every later sample must
        // match the reference exactly, so the NaN must not reach the band's state.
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
    band.prepare (test_signals::spec (fs), { 1000.0f, 1.0f, Type::Bell });
    // A NaN input, unlike a NaN gain, is allowed to spoil the state; reset must then bring back
    // finite output.
    band.processSample (std::nanf (""), 6.0f);
    band.reset();

    for (auto x : test_signals::sine (1000.0, fs, 1000, 0.5f))
        ASSERT_TRUE (std::isfinite (band.processSample (x, 6.0f)));
}

TEST (SvfEqBand, ResetEqualsAFreshSetup)
{
    SvfEqBand used, fresh;
    used.prepare (test_signals::spec (fs), { 500.0f, 0.9f, Type::LowShelf });
    fresh.prepare (test_signals::spec (fs), { 500.0f, 0.9f, Type::LowShelf });

    for (auto x : test_signals::sine (300.0, fs, 1000, 0.7f))
        used.processSample (x, 4.0f);
    // After 1000 samples of a 300 Hz sine, reset must leave the band producing exactly what a
    // freshly prepared one does.
    used.reset();

    for (auto x : test_signals::sine (800.0, fs, 1000, 0.7f))
        ASSERT_EQ (used.processSample (x, 4.0f), fresh.processSample (x, 4.0f));
}
} // namespace
