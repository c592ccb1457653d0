/*
 * Prepares and clears the BRILLO high shelf, and designs its coefficients. prepare fixes the
 * corner and Q for the rate. design turns a gain into normalised biquad coefficients, which snapTo
 * and the pair's glide then use.
 */
#include "BrilloShelf.h"

#include "DecibelGain.h"

#include <algorithm>
#include <cmath>

void BrilloShelf::prepare (const juce::dsp::ProcessSpec& spec, const Settings& settings) noexcept
{
    sampleRate = spec.sampleRate;
    // Capping the corner at 0.45 × rate keeps it below Nyquist: at 44.1 kHz any corner above 19845
    // Hz becomes 19845 Hz.
    frequency = std::min (0.45f * static_cast<float> (sampleRate), settings.cornerHz);
    q = settings.q;
    reset();
}

void BrilloShelf::reset() noexcept
{
    for (auto& channel : states)
        channel = {};
}

Biquad BrilloShelf::design (float gainDb) const noexcept
{
    const auto linearGain = DecibelGain::ofShelf (gainDb);
    // The floor keeps a and beta finite and non-zero even for a linear gain of 0. The corner used
    // is at least 2 Hz.
    const auto a = std::sqrt (std::max (1.0e-15f, linearGain));
    const auto omega = juce::MathConstants<float>::twoPi * std::max (2.0f, frequency) / static_cast<float> (sampleRate);
    const auto cosOmega = std::cos (omega);
    const auto beta = std::sqrt (a) * std::sin (omega) / q;

    const auto b0 = a * ((a + 1.0f) + (a - 1.0f) * cosOmega + beta);
    const auto b1 = -2.0f * a * ((a - 1.0f) + (a + 1.0f) * cosOmega);
    const auto b2 = a * ((a + 1.0f) + (a - 1.0f) * cosOmega - beta);
    const auto a0 = (a + 1.0f) - (a - 1.0f) * cosOmega + beta;
    const auto a1 = 2.0f * ((a - 1.0f) - (a + 1.0f) * cosOmega);
    const auto a2 = (a + 1.0f) - (a - 1.0f) * cosOmega - beta;

    // Dividing through by a0 normalises the design, which lets Biquad::step leave a0 out.
    return { b0 / a0, b1 / a0, b2 / a0, a1 / a0, a2 / a0 };
}
