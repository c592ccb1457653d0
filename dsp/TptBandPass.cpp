#include "TptBandPass.h"

#include <juce_core/juce_core.h>

#include <cmath>

void TptBandPass::prepare (double sampleRate, float cutoffHz, float resonance) noexcept
{
    // The coefficient arithmetic of JUCE's filter, mixed precision included.
    g = static_cast<float> (std::tan (juce::MathConstants<double>::pi * cutoffHz / sampleRate));
    R2 = static_cast<float> (1.0 / resonance);
    h = static_cast<float> (1.0 / (1.0 + R2 * g + g * g));
    reset();
}
