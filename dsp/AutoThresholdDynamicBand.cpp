#include "AutoThresholdDynamicBand.h"

#include "FloatComparison.h"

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

float AutoThresholdDynamicBand::processSidechainSample (float x, float maxCutDb) noexcept
{
    meanSquare = meanSquare + (x * x - meanSquare) * rmsCoef;

    // Half peak, half RMS.
    const auto detector = 0.5f * std::abs (x) + 0.5f * std::sqrt (std::max (0.0f, meanSquare));
    // A NaN compares false and therefore takes the release coefficient.
    const auto c = detector > envelope ? attackCoef : releaseCoef;
    envelope = envelope + (detector - envelope) * c;

    const auto callsUntilEvaluation = decimationCounter;
    decimationCounter = callsUntilEvaluation - 1;
    float cutDb = heldCutDb;

    if (callsUntilEvaluation < 2)
    {
        decimationCounter = samplesPerEvaluation;
        cutDb = evaluateCutDb();
    }

    const auto target = cutDb > 0.0f && maxCutDb > 0.0f ? -std::min (maxCutDb, cutDb) : 0.0f;
    return advanceRamp (target);
}

float AutoThresholdDynamicBand::evaluateCutDb() noexcept
{
    auto levelDb = floorDb;

    if (envelope > 0.0f)
    {
        const auto l = 20.0f * std::log10 (envelope);

        if (l > floorDb)
        {
            levelDb = l;

            // Moved before the overshoot is measured, so the level evaluated now already counts.
            if (l > thresholdGateDb)
                thresholdDb = thresholdDb + (l - thresholdDb) * thresholdCoef;
        }
    }

    const auto overDb = levelDb - static_cast<float> (thresholdDb);
    heldCutDb = overDb > 0.0f ? overDb * (1.0f - 1.0f / ratio) : 0.0f;
    return heldCutDb;
}

float AutoThresholdDynamicBand::advanceRamp (float newTarget) noexcept
{
    if (! nearlyEqual (newTarget, ramp.target))
    {
        if (ramp.rampSteps <= 0)
        {
            ramp.current = newTarget;
            ramp.target = newTarget;
            ramp.countdown = 0;
        }
        else
        {
            ramp.target = newTarget;
            ramp.countdown = ramp.rampSteps;
            ramp.step = (newTarget - ramp.current) / static_cast<float> (ramp.rampSteps);
        }
    }

    if (ramp.countdown <= 0)
        return ramp.target;

    --ramp.countdown;
    ramp.current = ramp.countdown == 0 ? ramp.target : ramp.current + ramp.step;
    return ramp.current;
}
