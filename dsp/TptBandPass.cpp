#include "TptBandPass.h"

#include <juce_core/juce_core.h>

#include <cmath>

void TptBandPass::prepare (double sampleRate, float cutoffHz, float resonance) noexcept
{
    // The coefficient arithmetic of JUCE's filter, mixed precision included.
    const auto g = static_cast<float> (std::tan (juce::MathConstants<double>::pi * cutoffHz / sampleRate));
    const auto twoR = static_cast<float> (1.0 / resonance);
    core = { g, g + twoR, static_cast<float> (1.0 / (1.0 + twoR * g + g * g)) };
    reset();
}
