/*
 * Derives the one-pole coefficient from the sample rate, then clears the history.
 */
#include "DcBlocker.h"

#include <algorithm>
#include <cmath>

void DcBlocker::prepare (const juce::dsp::ProcessSpec& spec) noexcept
{
    coefficient = std::clamp (1.0 - 10.0 * juce::MathConstants<double>::pi / spec.sampleRate, 0.9, 0.999999);
    reset();
}
