#pragma once

#include "Biquad.h"
#include "FloatLanes.h"

#include <juce_dsp/juce_dsp.h>

/** High-pass or low-pass Butterworth filter of order 1 to 4 (6 to 24 dB/oct) for one or
    two channels, configured once in prepare and never retuned while audio runs.
*/
class FixedSlopeFilter
{
public:
    enum class Kind : int
    {
        HighPass = 0,
        LowPass = 1
    };

    static constexpr float maxCutoffRatio = 0.45f;

    struct Settings
    {
        Kind kind = Kind::HighPass;
        float cutoffHz = 1000.0f;
        /** Any order outside 1..3 is the fourth-order cascade. */
        int order = 2;
    };

    /** Installs the Butterworth sections of the order for the cutoff, limited to 45 % of the
        sample rate, then resets. */
    void prepare (const juce::dsp::ProcessSpec& spec, const Settings& settings);

    /** Clears the state of every section; coefficients stay. */
    void reset() noexcept;

    /** Runs one frame of both channels, lanes 0 and 1, through the cascade of the prepared order. */
    FloatLanes processFrame (FloatLanes x) noexcept
    {
        // Tests in cascade order rather than a switch: the sections follow one another in the
        // code, where a switch's jump out to a case and back, in every frame of a long loop, costs
        // the processor's front end more than the sections.
        if (order == 1 || order == 3)
            x = firstOrder.processFirstOrder (x);

        if (order != 1)
            x = firstBiquad.processBiquad (x);

        if (order < 1 || order > 3)
            x = secondBiquad.processBiquad (x);

        return x;
    }

private:
    /** One first-order or second-order section for both channels: JUCE's normalised coefficients,
        run inline in the transposed direct form II of JUCE's IIR::Filter, in its arithmetic order,
        with the channels' states in lanes 0 and 1. */
    struct Section
    {
        Biquad coefficients;
        FloatLanes s1 {}, s2 {};

        void install (const juce::dsp::IIR::Coefficients<float>& design) noexcept;
        void reset() noexcept;

        FloatLanes processFirstOrder (FloatLanes x) noexcept { return coefficients.stepFirstOrder (x, s1); }
        FloatLanes processBiquad (FloatLanes x) noexcept { return coefficients.step (x, s1, s2); }
    };

    int order = 2;
    Section firstOrder;
    Section firstBiquad;
    Section secondBiquad;
};
