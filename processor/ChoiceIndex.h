#pragma once

#include <cmath>

/** The choice a choice parameter's raw value stands for: the nearest index (halves away from
    zero), limited to 0..highest, with a NaN taken as 0. The audio thread and the panel's switches
    read choices through this one rule, so that they never disagree on a value between two. */
inline int nearestChoice (float value, int highest) noexcept
{
    const auto rounded = std::round (value);

    if (! (rounded > 0.0f))
        return 0;

    return rounded >= static_cast<float> (highest) ? highest : static_cast<int> (rounded);
}
