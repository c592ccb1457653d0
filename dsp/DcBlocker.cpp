#include "DcBlocker.h"

#include <juce_core/juce_core.h>

#include <algorithm>
#include <cmath>

void DcBlocker::prepare (double sampleRate) noexcept
{
    coefficient = std::clamp (1.0 - 10.0 * juce::MathConstants<double>::pi / sampleRate, 0.9, 0.999999);
    reset();
}
