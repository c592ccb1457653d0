/*
 * Computes the band-pass coefficients from a cutoff and resonance at the spec's sample rate, then
 * clears the two states so that the new filter starts from silence.
 */
#include "TptBandPass.h"

#include <juce_core/juce_core.h>

#include <cmath>

void TptBandPass::prepare (const juce::dsp::ProcessSpec& spec, const Settings& settings) noexcept
{
    const auto sampleRate = spec.sampleRate;
    const auto [cutoffHz, resonance] = settings;
    // The coefficient arithmetic of JUCE's filter, mixed precision included.
    const auto g = static_cast<float> (std::tan (juce::MathConstants<double>::pi * cutoffHz / sampleRate));
    const auto twoR = static_cast<float> (1.0 / resonance);
    // The third value is 1 / (1 + 2R·g + g²), with twoR holding 1 / resonance as 2R.
    core = { g, g + twoR, static_cast<float> (1.0 / (1.0 + twoR * g + g * g)) };
    reset();
}
