#pragma once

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

    void prepare (double newSampleRate, double attackSeconds, double releaseSeconds, double rmsSeconds);

    /** Clears the running state; coefficients stay. */
    void reset() noexcept;

    /** Takes one side-chain sample per frame and returns the offset to add to the band's gain. */
    float processSidechainSample (float x, float maxCutDb) noexcept;

private:
    struct LinearRamp
    {
        float current = 0.0f, target = 0.0f;
        int countdown = 0;
        float step = 0.0f;
        int rampSteps = 0;
    };

    float evaluateCutDb() noexcept;
    float advanceRamp (float newTarget) noexcept;

    double sampleRate = 44100.0;
    float attackCoef = 0.0f, releaseCoef = 0.0f;
    float rmsCoef = 0.0f;
    double thresholdCoef = 0.0;
    float ratio = compressionRatio;
    float envelope = 0.0f;
    float meanSquare = 0.0f;
    double thresholdDb = floorDb;
    int decimationCounter = 0;
    float heldCutDb = 0.0f;
    LinearRamp ramp;
};
