#pragma once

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
    static constexpr int maxChannels = 2;

    /** Installs the Butterworth sections of the order (any order outside 1..3 is the
        fourth-order cascade) for the cutoff, limited to 45 % of the sample rate, then resets. */
    void prepare (double sampleRate, Kind newKind, float cutoffHz, int newOrder);

    /** Clears the state of every section; coefficients stay. */
    void reset() noexcept;

    /** Runs one sample of channel 0 or 1 through the cascade of the prepared order. */
    float processSample (int channel, float x) noexcept
    {
        const auto lane = static_cast<unsigned> (channel);
        FloatLanes frame {};
        frame[lane] = x;
        return process (frame, lane)[lane];
    }

    /** Runs one frame of both channels, lanes 0 and 1, through the cascade at once. */
    FloatLanes processFrame (FloatLanes x) noexcept { return process (x, allLanes); }

private:
    static constexpr unsigned allLanes = 4;

    /** One first-order or second-order section for both channels: JUCE's normalised coefficients,
        run inline in the transposed direct form II of JUCE's IIR::Filter, in its arithmetic order,
        with the channels' states in lanes 0 and 1. */
    struct Section
    {
        float b0 = 1.0f, b1 = 0.0f, b2 = 0.0f, a1 = 0.0f, a2 = 0.0f;
        FloatLanes s1 {}, s2 {};

        void install (const juce::dsp::IIR::Coefficients<float>& coefficients) noexcept;
        void reset() noexcept;

        FloatLanes processFirstOrder (FloatLanes x, unsigned lane) noexcept
        {
            const auto y = b0 * x + s1;
            keep (s1, b1 * x - a1 * y, lane);
            return y;
        }

        FloatLanes processBiquad (FloatLanes x, unsigned lane) noexcept
        {
            const auto y = b0 * x + s1;
            keep (s1, b1 * x - a1 * y + s2, lane);
            keep (s2, b2 * x - a2 * y, lane);
            return y;
        }

        /** Takes the new state of one lane, or of all of them, so that a single channel's sample
            leaves the other channel's state alone. */
        static void keep (FloatLanes& state, FloatLanes next, unsigned lane) noexcept
        {
            if (lane == allLanes)
                state = next;
            else
                state[lane] = next[lane];
        }
    };

    FloatLanes process (FloatLanes x, unsigned lane) noexcept
    {
        switch (order)
        {
            case 1:
                return firstOrder.processFirstOrder (x, lane);
            case 2:
                return firstBiquad.processBiquad (x, lane);
            case 3:
                return firstBiquad.processBiquad (firstOrder.processFirstOrder (x, lane), lane);
            default:
                return secondBiquad.processBiquad (firstBiquad.processBiquad (x, lane), lane);
        }
    }

    Kind kind = Kind::HighPass;
    int order = 2;
    Section firstOrder;
    Section firstBiquad;
    Section secondBiquad;
};
