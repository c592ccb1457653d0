#pragma once

#include "FloatComparison.h"
#include "LevelMaths.h"

#include <juce_dsp/juce_dsp.h>

#include <algorithm>
#include <cmath>

/** Turns a band-limited side-chain signal into a gain offset in dB (between -maxCut and 0)
    for an equaliser band. The threshold is the band's own slow (4 s) average level, so
    the band reacts to peaks relative to the recent past rather than to an absolute level.
*/
class AutoThresholdDynamicBand
{
public:
    static constexpr float compressionRatio = 3.0f;
    static constexpr double thresholdSeconds = 4.0;
    static constexpr int samplesPerEvaluation = 4;
    static constexpr double rampSeconds = 0.005;
    static constexpr float floorDb = -100.0f;
    /** Levels at or below this never move the threshold, so silence does not drag it down. */
    static constexpr float thresholdGateDb = -90.0f;

    struct Settings
    {
        double attackSeconds = 0.01, releaseSeconds = 0.2, rmsSeconds = 0.045;
    };

    void prepare (const juce::dsp::ProcessSpec& spec, const Settings& settings);

    /** Clears the running state; coefficients stay. */
    void reset() noexcept;

    /** Takes one side-chain sample per frame and returns the offset to add to the band's gain.
        Inline, so that an owner's loop can keep a local copy's state in registers. */
    [[gnu::always_inline]] float processSidechainSample (float x, float maxCutDb) noexcept
    {
        return glideTowards (cutFor (follow (detect (x)), maxCutDb));
    }

    /* The four steps of processSidechainSample, for a loop that runs each as a stage of its own,
       on a frame of its own. Each step keeps a state that no other step touches, so a frame may
       reach each step later than the one before, as long as every step takes the frames in order.
       A frame's path through all four is a long chain of dependent operations; split into stages
       of a skewed loop, the processor overlaps it with the other stages' work. */

    /** The detector for a side-chain sample: half its peak, half the running RMS. */
    [[gnu::always_inline]] float detect (float x) noexcept
    {
        meanSquare = meanSquare + (x * x - meanSquare) * rmsCoef;
        return 0.5f * std::abs (x) + 0.5f * std::sqrt (std::max (0.0f, meanSquare));
    }

    /** The envelope after this frame's detector value. */
    [[gnu::always_inline]] float follow (float detector) noexcept
    {
        // A NaN compares false and therefore takes the release coefficient.
        const auto c = detector > envelope ? attackCoef : releaseCoef;
        envelope = envelope + (detector - envelope) * c;
        return envelope;
    }

    /** The gain offset this frame's envelope asks for (0 or a cut of at most maxCutDb), evaluated
        every fourth frame and held in between. */
    [[gnu::always_inline]] float cutFor (float envelopeNow, float maxCutDb) noexcept
    {
        const auto callsUntilEvaluation = decimationCounter;
        decimationCounter = callsUntilEvaluation - 1;
        float cutDb = heldCutDb;

        if (callsUntilEvaluation < 2)
        {
            decimationCounter = samplesPerEvaluation;
            cutDb = evaluateCutDb (envelopeNow);
        }

        return cutDb > 0.0f && maxCutDb > 0.0f ? -std::min (maxCutDb, cutDb) : 0.0f;
    }

    /** The offset on its way to the target, which it reaches in a linear glide. */
    float glideTowards (float newTarget) noexcept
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

private:
    struct Glide
    {
        float current = 0.0f, target = 0.0f;
        int countdown = 0;
        float step = 0.0f;
        int rampSteps = 0;
    };

    [[gnu::always_inline]] float evaluateCutDb (float envelopeNow) noexcept
    {
        auto levelDb = floorDb;

        if (envelopeNow > 0.0f)
        {
            const auto l = 20.0f * LevelMaths::log10 (envelopeNow);

            if (l > floorDb)
            {
                levelDb = l;

                // Moved before the overshoot is measured, so the level evaluated now already counts.
                if (l > thresholdGateDb)
                    thresholdDb = thresholdDb + (l - thresholdDb) * thresholdCoef;
            }
        }

        const auto overDb = levelDb - static_cast<float> (thresholdDb);
        heldCutDb = overDb > 0.0f ? overDb * (1.0f - 1.0f / compressionRatio) : 0.0f;
        return heldCutDb;
    }

    float attackCoef = 0.0f, releaseCoef = 0.0f;
    float rmsCoef = 0.0f;
    double thresholdCoef = 0.0;
    float envelope = 0.0f;
    float meanSquare = 0.0f;
    double thresholdDb = floorDb;
    int decimationCounter = 0;
    float heldCutDb = 0.0f;
    Glide ramp;
};
