/*
 * Derives the band's coefficients from the settings and sample rate, then clears its running
 * state.
 */
#include "AutoThresholdDynamicBand.h"

#include "OnePoleCoefficient.h"

#include <algorithm>
#include <cmath>

void AutoThresholdDynamicBand::prepare (const juce::dsp::ProcessSpec& spec, const Settings& settings)
{
    const auto sampleRate = spec.sampleRate;
    const auto [attackSeconds, releaseSeconds, rmsSeconds] = settings;
    attackCoef = static_cast<float> (onePoleCoefficient (attackSeconds, sampleRate));
    releaseCoef = static_cast<float> (onePoleCoefficient (releaseSeconds, sampleRate));
    rmsCoef = static_cast<float> (onePoleCoefficient (rmsSeconds, sampleRate));

    // The threshold moves once per evaluation, i.e. every fourth sample.
    thresholdCoef = onePoleCoefficient<OnePoleForm::oneMinusExp> (thresholdSeconds, sampleRate,
                                                                  static_cast<double> (samplesPerEvaluation));
    // At 48 kHz the 5 ms glide takes floor(240) = 240 steps. Below 200 Hz it takes 0 steps, and
    // glideTowards jumps straight to each target.
    ramp.rampSteps = static_cast<int> (std::floor (rampSeconds * sampleRate));

    reset();
}

void AutoThresholdDynamicBand::reset() noexcept
{
    envelope = 0.0f;
    meanSquare = 0.0f;
    // The threshold starts at the floor, so early loud levels stand far above it and are cut until
    // the slow average catches up. A zero counter makes the next frame evaluate at once.
    thresholdDb = floorDb;
    decimationCounter = 0;
    heldCutDb = 0.0f;
    ramp.current = 0.0f;
    ramp.target = 0.0f;
    ramp.countdown = 0;
}
