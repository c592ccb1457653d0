#include "AutoThresholdDynamicBand.h"

#include <algorithm>
#include <cmath>

namespace
{
float onePoleCoefficient (double seconds, double sampleRate)
{
    return static_cast<float> (-std::expm1 (-1.0 / (seconds * sampleRate)));
}
} // namespace

void AutoThresholdDynamicBand::prepare (double newSampleRate, double attackSeconds, double releaseSeconds,
                                        double rmsSeconds)
{
    sampleRate = newSampleRate;
    attackCoef = onePoleCoefficient (attackSeconds, sampleRate);
    releaseCoef = onePoleCoefficient (releaseSeconds, sampleRate);
    rmsCoef = onePoleCoefficient (rmsSeconds, sampleRate);

    // The threshold moves once per evaluation, i.e. every fourth sample.
    thresholdCoef = 1.0 - std::exp (-samplesPerEvaluation / (thresholdSeconds * sampleRate));
    ramp.rampSteps = static_cast<int> (std::floor (rampSeconds * sampleRate));

    reset();
    ratio = compressionRatio;
}

void AutoThresholdDynamicBand::reset() noexcept
{
    envelope = 0.0f;
    meanSquare = 0.0f;
    thresholdDb = floorDb;
    decimationCounter = 0;
    heldCutDb = 0.0f;
    ramp.current = 0.0f;
    ramp.target = 0.0f;
    ramp.countdown = 0;
}
