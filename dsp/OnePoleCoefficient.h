#pragma once

#include <cmath>

/** The smoothing coefficient of a one-pole follower that covers 1 - 1/e of a step in the given
    time: 1 - exp (-1 / (seconds * rate)), through expm1 for precision at long times. */
inline double onePoleCoefficient (double seconds, double rate) noexcept
{
    return -std::expm1 (-1.0 / (seconds * rate));
}
