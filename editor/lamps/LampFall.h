#pragma once

#include <cstddef>

/** How the panel's lamps go dark: a lamp jumps up at once and falls linearly, from full to
    dark in 90 ms of the timer's real elapsed time. Shared by the level and gain-reduction meters. */
namespace LampFall
{
inline constexpr float fullFallSeconds = 0.09f;
inline constexpr float nominalTickSeconds = 1.0f / 30.0f;
inline constexpr float longestCountedGapSeconds = 0.1f;

/** The fall of one tick at nowMs, from the clock of the previous tick (nominal on the first
    tick, at most 100 ms after a stall, none when the clock ran backwards); records nowMs. */
float stepForTick (double& lastTickMs, bool& hasLastTick, double nowMs) noexcept;

/** Moves every level towards its target (0 or 1): up at once, down by step. Returns true when
    any level changed. */
bool approach (float* levels, const float* targets, std::size_t count, float step) noexcept;
} // namespace LampFall
