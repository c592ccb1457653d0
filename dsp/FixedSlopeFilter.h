#pragma once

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
        switch (order)
        {
            case 1:
                return firstOrder[channel].processSample (x);
            case 2:
                return firstBiquad[channel].processSample (x);
            case 3:
                return firstBiquad[channel].processSample (firstOrder[channel].processSample (x));
            default:
                return secondBiquad[channel].processSample (firstBiquad[channel].processSample (x));
        }
    }

private:
    using Section = juce::dsp::IIR::Filter<float>;

    Kind kind = Kind::HighPass;
    int order = 2;
    Section firstOrder[maxChannels];
    Section firstBiquad[maxChannels];
    Section secondBiquad[maxChannels];
};
