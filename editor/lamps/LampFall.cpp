/*
 * Turns the time between timer ticks into a linear fall step, then moves lamp levels towards 0 or
 * 1 with it. Callers hold the clock state and call stepForTick before approach on each tick.
 */
#include "LampFall.h"

#include <algorithm>

namespace LampFall
{
float stepForTick (double& lastTickMs, bool& hasLastTick, double nowMs) noexcept
{
    const auto elapsedSeconds = hasLastTick ? static_cast<float> ((nowMs - lastTickMs) / 1000.0) : nominalTickSeconds;
    lastTickMs = nowMs;
    hasLastTick = true;

    // A clock that ran backwards gives no fall, so levels hold for this tick.
    if (elapsedSeconds < 0.0f)
        return 0.0f;

    // A 50 ms gap gives 0.05 / 0.09 ≈ 0.56 of full scale. A 300 ms stall counts as 0.1 s, ≈ 1.11,
    // so a lit lamp goes dark in one tick.
    return std::min (elapsedSeconds, longestCountedGapSeconds) / fullFallSeconds;
}

bool approach (float* levels, const float* targets, std::size_t count, float step) noexcept
{
    auto changed = false;

    for (std::size_t i = 0; i < count; ++i)
    {
        const auto before = levels[i];

        if (targets[i] > before)
            levels[i] = targets[i];
        else if (targets[i] < before)
            levels[i] = std::max (before - step, 0.0f);

        changed = changed || levels[i] != before;
    }

    return changed;
}
} // namespace LampFall
