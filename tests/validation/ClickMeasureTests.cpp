/*
 * Checks the click score from test_support against transitions whose answer is known. Each
 * transition renders a 0.25-amplitude 220 Hz tone at 48 kHz for 24000 samples, with the change at
 * sample 12037. The largest second differences of its steady states A and B are taken first, then
 * the whole run is scored against them. The first test expects a score above 4.0 for steps,
 * dropouts and NaN, and below it for ramps, crossfades and a steady tone. The second test checks
 * that the earlier state may linger after a change only within the 50 ms blend time.
 */
#include "ClickMeasure.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

using test_support::largestSecondDifference;
using test_support::scoreClicks;

namespace
{
constexpr double rate = 48000.0;
constexpr double pi = 3.14159265358979323846;
constexpr int numSamples = 24000;
constexpr int changeAt = 12037;
constexpr int blendSamples = 2400; // 50 ms
constexpr double allowance = 4.0;

float toneAt (int n, double phase = 0.0)
{
    // The phase is in radians; `n / rate` is seconds, so one period is about 218 samples.
    return 0.25f * static_cast<float> (std::sin (2.0 * pi * 220.0 * n / rate + phase));
}

/** Gain from 1 to `to`: at once, or linearly over `rampSamples` from the change on. */
float gainAt (int n, float to, int rampSamples)
{
    // For example, with `to` 15.85 and 960 ramp samples, sample changeAt + 480 gets 1 + 14.85 ×
    // 0.5 ≈ 8.43. A ramp of zero gives a step at changeAt.
    if (n < changeAt)
        return 1.0f;
    if (rampSamples == 0 || n >= changeAt + rampSamples)
        return to;
    return 1.0f + (to - 1.0f) * static_cast<float> (n - changeAt) / static_cast<float> (rampSamples);
}

/** One transition between two steady states, A before the change and B after. */
struct Transition
{
    const char* name;
    std::function<float (int)> stateA, stateB, run;
    bool isClick;
};

std::vector<float> render (const std::function<float (int)>& signal)
{
    std::vector<float> samples;
    for (int n = 0; n < numSamples; ++n)
        samples.push_back (signal (n));
    return samples;
}

// The second number of each pair, 0 or 1, matches the position of that state's entry in `steady`.
// State A runs from sample 0 and state B from changeAt.
double scoreOf (const Transition& transition)
{
    const std::vector<float> steady { largestSecondDifference (render (transition.stateA), 2),
                                      largestSecondDifference (render (transition.stateB), 2) };
    return scoreClicks ({ render (transition.run) }, { { 0, 0 }, { changeAt, 1 } }, steady, blendSamples, 2).worstRatio;
}

const std::vector<Transition> transitions {
    { "a 1 dB gain step without a ramp", [] (int n) { return toneAt (n); }, [] (int n) { return 1.122f * toneAt (n); },
      [] (int n) { return gainAt (n, 1.122f, 0) * toneAt (n); }, true },
    { "a 0.1 dB gain step without a ramp", [] (int n) { return toneAt (n); },
      [] (int n) { return 1.0116f * toneAt (n); }, [] (int n) { return gainAt (n, 1.0116f, 0) * toneAt (n); }, true },
    { "a 24 dB gain jump ramped over 20 ms", [] (int n) { return toneAt (n); },
      [] (int n) { return 15.85f * toneAt (n); }, [] (int n) { return gainAt (n, 15.85f, 960) * toneAt (n); }, false },
    { "a 24 dB gain drop ramped over 20 ms", [] (int n) { return toneAt (n); },
      [] (int n) { return 0.063f * toneAt (n); }, [] (int n) { return gainAt (n, 0.063f, 960) * toneAt (n); }, false },
    { "a switch to a phase-shifted path without a crossfade", [] (int n) { return toneAt (n); },
      [] (int n) { return toneAt (n, 1.0); }, [] (int n) { return n < changeAt ? toneAt (n) : toneAt (n, 1.0); },
      true },
    { "a switch to a phase-shifted path with a 10 ms crossfade", [] (int n) { return toneAt (n); },
      [] (int n) { return toneAt (n, 1.0); },
      [] (int n)
      {
          // Adding 1 makes the first sample at changeAt already move by 1/480. The weight reaches
          // 1 at changeAt + 479, so the crossfade lasts 480 samples, or 10 ms.
          const auto w = std::clamp (static_cast<float> (n - changeAt + 1) / 480.0f, 0.0f, 1.0f);
          return toneAt (n) + (toneAt (n, 1.0) - toneAt (n)) * w;
      },
      false },
    { "one dropped sample in a steady tone", [] (int n) { return toneAt (n); }, [] (int n) { return toneAt (n); },
      [] (int n) { return n == changeAt + 100 ? 0.0f : toneAt (n); }, true },
    { "a NaN in a steady tone", [] (int n) { return toneAt (n); }, [] (int n) { return toneAt (n); },
      [] (int n) { return n == changeAt + 100 ? std::numeric_limits<float>::quiet_NaN() : toneAt (n); }, true },
    { "a steady tone", [] (int n) { return toneAt (n); }, [] (int n) { return toneAt (n); },
      [] (int n) { return toneAt (n); }, false },
};
} // namespace

TEST (ClickMeasure, FlagsStepsDropoutsAndNaNButNotRampsOrCrossfades)
{
    for (const auto& transition : transitions)
    {
        // Names the failing transition in the output, since all cases share one loop.
        SCOPED_TRACE (transition.name);
        const auto score = scoreOf (transition);
        if (transition.isClick)
            EXPECT_GT (score, allowance);
        else
            EXPECT_LT (score, allowance);
    }
}

TEST (ClickMeasure, AllowsTheStateBeforeAChangeOnlyWithinTheBlendTime)
{
    // Loud steady state, then quiet; the loud waveform lingering 40 ms is a blend, 80 ms is not.
    const auto loud = [] (int n) { return 6.0f * toneAt (n); };
    const auto quiet = [] (int n) { return toneAt (n); };
    const std::vector<float> steady { largestSecondDifference (render (loud), 2),
                                      largestSecondDifference (render (quiet), 2) };

    // 1920 samples is 40 ms and 3840 is 80 ms, on either side of blendSamples' 2400.
    for (const auto& [lingerSamples, allowed] : { std::pair { 1920, true }, std::pair { 3840, false } })
    {
        const auto run = render ([&] (int n) { return n < changeAt + lingerSamples ? loud (n) : quiet (n); });
        const auto withinBlend = [&]
        {
            // Cuts the run 5 samples before the loud tone ends, so the step down to quiet is not
            // scored and only the lingering is judged. With 1920, that keeps changeAt + 1915
            // samples.
            std::vector<float> early (run.begin(), run.begin() + changeAt + lingerSamples - 5);
            return scoreClicks ({ early }, { { 0, 0 }, { changeAt, 1 } }, steady, blendSamples, 2).worstRatio;
        }();
        SCOPED_TRACE (lingerSamples);
        EXPECT_EQ (withinBlend < allowance, allowed);
    }
}
