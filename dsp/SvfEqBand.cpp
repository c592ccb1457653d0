/*
 * Designs one trapezoidal state-variable band from frequency and Q at the given rate and clears
 * its state; reset clears only the integrator states.
 */
#include "SvfEqBand.h"

#include <juce_core/juce_core.h>

#include <algorithm>
#include <cmath>

void SvfEqBand::prepare (const juce::dsp::ProcessSpec& spec, const Settings& settings)
{
    const auto [frequencyHz, q, newType] = settings;
    const auto fs = static_cast<float> (spec.sampleRate);
    const auto period = 1.0f / fs;
    const auto omega = std::min (maxFrequencyRatio * fs, frequencyHz) * juce::MathConstants<float>::twoPi;

    // The analogue prewarped frequency 2/T tan (wT/2), scaled back by T/2.
    const auto g = std::tan (omega * period * 0.5f) * (2.0f / period) * period * 0.5f;
    // Works out to 1 / q: q 0.7071 gives about 1.414.
    twoR = 2.0f * (1.0f / (2.0f * q));
    core = { g, twoR + g, 1.0f / (g * g + (twoR * g + 1.0f)) };

    type = newType;
    state = {};
    // Makes the next sample's gain count as changed, so its linear factor is worked out again.
    cachedGainDb = noCachedGainDb;
}

void SvfEqBand::reset() noexcept { state = {}; }
