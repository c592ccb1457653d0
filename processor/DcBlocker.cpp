/*
 * Sets the blocker's coefficient from the sample rate, then resets it.
 */
#include "DcBlocker.h"

#include <algorithm>
#include <cmath>

void DcBlocker::prepare (double sampleRate) noexcept
{
    coefficient = std::clamp (1.0 - 10.0 * M_PI / sampleRate, 0.9, 0.999999);
    reset();
}
