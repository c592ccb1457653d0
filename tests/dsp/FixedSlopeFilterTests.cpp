/*
 * Measures the fixed-slope filter's attenuation at single frequencies against Butterworth figures,
 * then checks its edge behaviour. Those checks cover: a cutoff above the clamp, an unprepared
 * filter, orders outside 1 to 3, lane independence, reset, recovery from non-finite input, and
 * preparing twice. Every helper drives one channel's lane of a FloatLanes frame and keeps the
 * other lanes silent. The impulse-response comparisons use EXPECT_EQ on float vectors, so they
 * demand identical bits.
 */
#include "../../dsp/FixedSlopeFilter.h"
#include "SineResponse.h"
#include "TestSignals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace
{
using Kind = FixedSlopeFilter::Kind;

constexpr double fs48k = 48000.0;

/** One channel's sample in its lane, silence in the other. */
float processChannel (FixedSlopeFilter& filter, int channel, float x)
{
    FloatLanes frame {};
    frame[channel] = x;
    return filter.processFrame (frame)[channel];
}

// Negates the measured gain so that a cut reads as a positive number of dB.
double attenuationDb (double sampleRate, Kind kind, float cutoffHz, int order, double frequencyHz)
{
    FixedSlopeFilter filter;
    filter.prepare (test_signals::spec (sampleRate), { kind, cutoffHz, order });
    return -sine_response::gainDb ([&] (float x) { return processChannel (filter, 0, x); }, frequencyHz, sampleRate);
}

// A unit sample followed by zeros, 2048 frames long by default.
std::vector<float> impulseResponse (FixedSlopeFilter& filter, int channel, int length = 2048)
{
    std::vector<float> response;
    for (int i = 0; i < length; ++i)
        response.push_back (processChannel (filter, channel, i == 0 ? 1.0f : 0.0f));
    return response;
}

// A fixed seed makes every call with the same seed return the same samples.
std::vector<float> noise (int length, unsigned seed)
{
    std::mt19937 generator (seed);
    std::uniform_real_distribution<float> distribution (-1.0f, 1.0f);
    std::vector<float> samples;
    for (int i = 0; i < length; ++i)
        samples.push_back (distribution (generator));
    return samples;
}

// One measurement: a filter design, the frequency to probe, and the attenuation expected there
// within toleranceDb.
struct AttenuationCase
{
    const char* name;
    double sampleRate;
    Kind kind;
    float cutoffHz;
    int order;
    double frequencyHz;
    double expectedDb;
    double toleranceDb;
};

// Lets gtest print the case name, not the raw bytes of the struct, when a case fails.
void PrintTo (const AttenuationCase& c, std::ostream* os) { *os << c.name; }

class FixedSlopeFilterAttenuation : public testing::TestWithParam<AttenuationCase>
{
};

TEST_P (FixedSlopeFilterAttenuation, MatchesButterworthFigure)
{
    const auto& c = GetParam();
    EXPECT_NEAR (attenuationDb (c.sampleRate, c.kind, c.cutoffHz, c.order, c.frequencyHz), c.expectedDb, c.toleranceDb);
}

// 10·log10(2): the attenuation at the half-power point that every order must hit at its cutoff.
constexpr double halfPower = 3.0103;
constexpr double atCutoff = 0.01;
constexpr double about = 0.1; // the figures are given to a tenth of a dB

// All four orders of both kinds must sit at half power at their cutoff. The last case asks for 25
// kHz at 44.1 kHz and expects half power at 19845 Hz, which is 0.45 × 44100.
INSTANTIATE_TEST_SUITE_P (
    CutoffIsHalfPower, FixedSlopeFilterAttenuation,
    testing::Values (
        AttenuationCase { "HighPassOrder1", fs48k, Kind::HighPass, 1000.0f, 1, 1000.0, halfPower, atCutoff },
        AttenuationCase { "HighPassOrder2", fs48k, Kind::HighPass, 1000.0f, 2, 1000.0, halfPower, atCutoff },
        AttenuationCase { "HighPassOrder3", fs48k, Kind::HighPass, 1000.0f, 3, 1000.0, halfPower, atCutoff },
        AttenuationCase { "HighPassOrder4", fs48k, Kind::HighPass, 1000.0f, 4, 1000.0, halfPower, atCutoff },
        AttenuationCase { "LowPassOrder1", fs48k, Kind::LowPass, 5000.0f, 1, 5000.0, halfPower, atCutoff },
        AttenuationCase { "LowPassOrder2", fs48k, Kind::LowPass, 5000.0f, 2, 5000.0, halfPower, atCutoff },
        AttenuationCase { "LowPassOrder3", fs48k, Kind::LowPass, 5000.0f, 3, 5000.0, halfPower, atCutoff },
        AttenuationCase { "LowPassOrder4", fs48k, Kind::LowPass, 5000.0f, 4, 5000.0, halfPower, atCutoff },
        AttenuationCase { "ClampedTo45PercentAt44k1", 44100.0, Kind::LowPass, 25000.0f, 2, 19845.0, halfPower,
                          atCutoff }),
    [] (const auto& testCase) { return std::string (testCase.param.name); });

// These follow the analog figure 10·log10(1 + 2^(2n)) for order n one octave below the cutoff: n =
// 1 gives 10·log10 5 ≈ 7.0 dB, n = 3 gives 10·log10 65 ≈ 18.1, and n = 4 gives 10·log10 257 ≈
// 24.1.
INSTANTIATE_TEST_SUITE_P (
    OctaveBelowCutoff, FixedSlopeFilterAttenuation,
    testing::Values (AttenuationCase { "Order1At125Hz", fs48k, Kind::HighPass, 125.0f, 1, 62.5, 7.0, about },
                     AttenuationCase { "Order3At80Hz", fs48k, Kind::HighPass, 80.0f, 3, 40.0, 18.1, about },
                     AttenuationCase { "Order4At75Hz", fs48k, Kind::HighPass, 75.0f, 4, 37.5, 24.1, about }),
    [] (const auto& testCase) { return std::string (testCase.param.name); });

// The rows of the processor's high-pass and low-pass selectors.
INSTANTIATE_TEST_SUITE_P (
    SelectorBanks, FixedSlopeFilterAttenuation,
    testing::Values (
        AttenuationCase { "HighPassChoice0At40Hz", fs48k, Kind::HighPass, 125.0f, 1, 40.0, 10.3, about },
        AttenuationCase { "HighPassChoice1At40Hz", fs48k, Kind::HighPass, 80.0f, 3, 40.0, 18.1, about },
        AttenuationCase { "HighPassChoice2At40Hz", fs48k, Kind::HighPass, 50.0f, 3, 40.0, 6.8, about },
        AttenuationCase { "HighPassChoice0AtCutoff", fs48k, Kind::HighPass, 125.0f, 1, 125.0, halfPower, atCutoff },
        AttenuationCase { "HighPassChoice1AtCutoff", fs48k, Kind::HighPass, 80.0f, 3, 80.0, halfPower, atCutoff },
        AttenuationCase { "HighPassChoice2AtCutoff", fs48k, Kind::HighPass, 50.0f, 3, 50.0, halfPower, atCutoff },
        AttenuationCase { "LowPassChoice0At20kHz", fs48k, Kind::LowPass, 8000.0f, 2, 20000.0, 32.4, about },
        AttenuationCase { "LowPassChoice1At20kHz", fs48k, Kind::LowPass, 12000.0f, 3, 20000.0, 34.3, about },
        AttenuationCase { "LowPassChoice2At20kHz", fs48k, Kind::LowPass, 16000.0f, 3, 20000.0, 20.1, about },
        AttenuationCase { "LowPassChoice0AtCutoff", fs48k, Kind::LowPass, 8000.0f, 2, 8000.0, halfPower, atCutoff },
        AttenuationCase { "LowPassChoice1AtCutoff", fs48k, Kind::LowPass, 12000.0f, 3, 12000.0, halfPower, atCutoff },
        AttenuationCase { "LowPassChoice2AtCutoff", fs48k, Kind::LowPass, 16000.0f, 3, 16000.0, halfPower, atCutoff },
        AttenuationCase { "LowPassChoice0Passes1kHz", fs48k, Kind::LowPass, 8000.0f, 2, 1000.0, 0.0, atCutoff },
        AttenuationCase { "LowPassChoice1Passes1kHz", fs48k, Kind::LowPass, 12000.0f, 3, 1000.0, 0.0, atCutoff },
        AttenuationCase { "LowPassChoice2Passes1kHz", fs48k, Kind::LowPass, 16000.0f, 3, 1000.0, 0.0, atCutoff }),
    [] (const auto& testCase) { return std::string (testCase.param.name); });

// The same order at 44.1 kHz: a cutoff past 0.45 × 44100 must give exactly the response of a
// cutoff at that limit.
TEST (FixedSlopeFilter, CutoffAboveTheLimitBehavesAsTheLimit)
{
    FixedSlopeFilter tooHigh, atLimit;
    tooHigh.prepare (test_signals::spec (44100.0), { Kind::LowPass, 25000.0f, 3 });
    atLimit.prepare (test_signals::spec (44100.0), { Kind::LowPass, 19845.0f, 3 });

    EXPECT_EQ (impulseResponse (tooHigh, 0), impulseResponse (atLimit, 0));
}

TEST (FixedSlopeFilter, UnpreparedFilterPassesBothChannelsUnchanged)
{
    FixedSlopeFilter filter;
    const auto input = noise (512, 1);

    // Neighbouring input samples go into the two lanes, so a lane swap or any change to either
    // lane would fail the check.
    for (size_t i = 0; i + 1 < input.size(); ++i)
    {
        const auto y = filter.processFrame (FloatLanes { input[i], input[i + 1], 0.0f, 0.0f });
        ASSERT_EQ (y[0], input[i]);
        ASSERT_EQ (y[1], input[i + 1]);
    }
}

// Order 4 is the reference. Orders 0, 5 and -1 must each give its impulse response, checked in
// lane 1.
TEST (FixedSlopeFilter, EveryOrderOutsideOneToThreeIsTheFourthOrderCascade)
{
    for (auto order : { 0, 5, -1 })
    {
        FixedSlopeFilter fourth, other;
        fourth.prepare (test_signals::spec (fs48k), { Kind::HighPass, 200.0f, 4 });
        other.prepare (test_signals::spec (fs48k), { Kind::HighPass, 200.0f, order });

        EXPECT_EQ (impulseResponse (other, 1), impulseResponse (fourth, 1)) << "order " << order;
    }
}

// The impulse goes only into lane 0. Lane 1 must stay exactly zero for 256 frames at every order.
TEST (FixedSlopeFilter, ChannelsKeepIndependentState)
{
    for (auto order : { 1, 2, 3, 4 })
    {
        FixedSlopeFilter filter;
        filter.prepare (test_signals::spec (fs48k), { Kind::LowPass, 1000.0f, order });

        for (int i = 0; i < 256; ++i)
            ASSERT_EQ (filter.processFrame (FloatLanes { i == 0 ? 1.0f : 0.0f, 0.0f, 0.0f, 0.0f })[1], 0.0f)
                << "order " << order << ", sample " << i;
    }
}

TEST (FixedSlopeFilter, ResetGivesTheSameResponseAsAFreshPrepare)
{
    for (auto order : { 1, 2, 3, 4 })
    {
        FixedSlopeFilter fresh, used;
        fresh.prepare (test_signals::spec (fs48k), { Kind::HighPass, 120.0f, order });
        used.prepare (test_signals::spec (fs48k), { Kind::HighPass, 120.0f, order });

        // Opposite signs in the two lanes leave both lanes' states far from zero before reset.
        for (auto x : noise (1000, 2))
            used.processFrame (FloatLanes { x, -x, 0.0f, 0.0f });

        used.reset();

        for (int channel = 0; channel < 2; ++channel)
            EXPECT_EQ (impulseResponse (used, channel), impulseResponse (fresh, channel)) << "order " << order;
    }
}

TEST (FixedSlopeFilter, NonFiniteInputIsClearedByReset)
{
    FixedSlopeFilter filter;
    filter.prepare (test_signals::spec (fs48k), { Kind::HighPass, 80.0f, 3 });
    // NaN enters lane 0 and infinity enters lane 1. Once reset, both impulse responses must be
    // finite throughout, so no state from that frame may survive.
    filter.processFrame (
        FloatLanes { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(), 0.0f, 0.0f });
    filter.reset();

    for (int channel = 0; channel < 2; ++channel)
        for (auto x : impulseResponse (filter, channel))
            ASSERT_TRUE (std::isfinite (x));
}

TEST (FixedSlopeFilter, PreparingAgainReplacesTheSlope)
{
    FixedSlopeFilter filter;
    filter.prepare (test_signals::spec (fs48k), { Kind::HighPass, 80.0f, 4 });
    // The second prepare must fully replace the first: 62.5 Hz must show the order-1, 125 Hz
    // figure of 7.0 dB, not a response left over from the fourth-order 80 Hz design.
    filter.prepare (test_signals::spec (fs48k), { Kind::HighPass, 125.0f, 1 });

    EXPECT_NEAR (-sine_response::gainDb ([&] (float x) { return processChannel (filter, 0, x); }, 62.5, fs48k), 7.0,
                 about);
}
} // namespace
