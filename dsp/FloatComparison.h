#pragma once

#include <cmath>
#include <limits>

/** True when two floats are equal within float rounding: they differ by at most
    the smallest normal float, or by at most one epsilon relative to the larger
    magnitude. Non-finite values only compare equal when they are identical.

    Used to decide whether a new target is really new, so that a value that only
    wobbles in its last bit does not restart a ramp.
*/
inline bool nearlyEqual (float a, float b) noexcept
{
    if (! (std::isfinite (a) && std::isfinite (b)))
        return a == b;

    const auto difference = std::abs (a - b);
    const auto largest = std::abs (a) > std::abs (b) ? std::abs (a) : std::abs (b);

    return difference <= std::numeric_limits<float>::min()
           || difference <= std::numeric_limits<float>::epsilon() * largest;
}
