#pragma once

#include <juce_dsp/juce_dsp.h>

/** One-pole DC blocker for one channel, in double precision: the saturator's asymmetry
    leaves an offset that must not reach the tone stage or the output. */
struct DcBlocker
{
    double coefficient = 0.9993;
    double x1 = 0.0;
    double y1 = 0.0;

    /** A corner near 5 Hz at any rate. */
    void prepare (const juce::dsp::ProcessSpec& spec) noexcept;
    void reset() noexcept { x1 = y1 = 0.0; }

    float process (float x) noexcept
    {
        const auto y = static_cast<double> (x) - x1 + coefficient * y1;
        x1 = x;
        y1 = y;
        return static_cast<float> (y);
    }
};
