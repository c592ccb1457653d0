/*
 * Measures clicks by second differences: largestSecondDifference gives a signal's own curvature,
 * and scoreClicks divides each output sample's curvature by the steady curvature allowed for the
 * states in force, keeping the worst ratio and the sample where it first occurred.
 */
#include "ClickMeasure.h"

#include <algorithm>
#include <cmath>

namespace test_support
{
float largestSecondDifference (const std::vector<float>& samples, int from)
{
    float largest = 0.0f;
    // Starting at 2 or later keeps n - 2 in range.
    for (auto n = static_cast<std::size_t> (std::max (2, from)); n < samples.size(); ++n)
        largest = std::max (largest, std::abs (samples[n] - 2.0f * samples[n - 1] + samples[n - 2]));
    return largest;
}

ClickScore scoreClicks (const std::vector<std::vector<float>>& channels, const std::vector<StateChange>& changes,
                        const std::vector<float>& steadyLargest, int blendSamples, int from)
{
    ClickScore score;
    if (channels.empty() || changes.empty())
        return score;

    const auto numSamples = static_cast<int> (channels.front().size());
    std::size_t current = 0;

    for (int n = std::max (2, from); n < numSamples; ++n)
    {
        // Assumes changes sorted by sample; current only moves forward, to the last change at or
        // before n, and stays at 0 before the first change.
        while (current + 1 < changes.size() && changes[current + 1].sample <= n)
            ++current;

        auto bound = steadyLargest[changes[current].state];
        // With blendSamples 64, a change at 1000 and n = 1030, the state before that change also
        // sets the bound.
        for (auto k = current; k > 0 && changes[k].sample > n - blendSamples; --k)
            bound = std::max (bound, steadyLargest[changes[k - 1].state]);

        for (const auto& y : channels)
        {
            const auto index = static_cast<std::size_t> (n);
            const auto secondDifference = std::abs (y[index] - 2.0f * y[index - 1] + y[index - 2]);
            const auto ratio = bound > 0.0f ? secondDifference / bound : (secondDifference > 0.0f ? INFINITY : 0.0f);

            // The negated test also lets NaN through, recorded as infinite; an equal ratio does
            // not replace the earlier sample.
            if (! (ratio <= score.worstRatio))
            {
                score.worstRatio = std::isnan (ratio) ? INFINITY : ratio;
                score.atSample = n;
            }
        }
    }

    return score;
}
} // namespace test_support
