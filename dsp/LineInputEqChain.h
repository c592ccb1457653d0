#pragma once

#include "DynamicBell.h"
#include "FixedSlopeFilter.h"
#include "SvfEqBand.h"

#include <juce_dsp/juce_dsp.h>

/** The fixed voicing of a line (pickup) input: high-pass and low-pass filters, up to four
    static EQ bands, a presence band that cuts when it gets loud relative to its own
    long-term level, and an output trim. The owner writes the settings once, before the
    first prepare; they never change afterwards.
*/
class LineInputEqChain
{
public:
    static constexpr size_t numStaticBands = 4;
    static constexpr int maxChannels = 2;
    static constexpr double dynamicAttackSeconds = 0.01;
    static constexpr double dynamicReleaseSeconds = 0.2;
    static constexpr double dynamicRmsSeconds = 0.045;

    /** Sets up every filter from the settings and clears all running state. */
    void prepare (const juce::dsp::ProcessSpec& spec);

    /** Clears the running state without recomputing anything. */
    void reset() noexcept;

    /** Processes the first one or two channels in place, both channels of a frame before the next
        frame, because the presence band's side chain takes one value per frame from all channels. */
    void processBlock (float* const* channels, int numChannels, int numSamples) noexcept;

    /** processBlock, then two more filters on its output in the same pass (the filters that
        follow the voicing directly): their recursions overlap the voicing's stages instead of
        costing a loop of their own. */
    void processBlockThen (FixedSlopeFilter& first, FixedSlopeFilter& second, float* const* channels, int numChannels,
                           int numSamples) noexcept;

private:
    template <bool takesFilters>
    void processFrames (float* const* channels, int numChannels, int numSamples, FixedSlopeFilter* thenFirst,
                        FixedSlopeFilter* thenSecond) noexcept;

    FixedSlopeFilter hpf;
    FixedSlopeFilter lpf;

public:
    bool band0Enabled = false;

private:
    SvfEqBand bands[numStaticBands][maxChannels];
    DynamicBell presence;

public:
    float band0Hz = 0.0f, band0Q = 0.0f, band0GainDb = 0.0f;
    float band1Hz = 0.0f, band1Q = 0.0f, band1GainDb = 0.0f;
    float band2Hz = 0.0f, band2Q = 0.0f, band2GainDb = 0.0f;
    bool band3Enabled = false;

    float band3Hz = 0.0f, band3Q = 0.0f, band3GainDb = 0.0f;
    float band4Hz = 3121.0f, band4Q = 1.0f, band4BaseGainDb = -1.0f, band4MaxCutDb = 6.0f;
    float outputGainDb = 0.0f;

private:
    float outputGain = 1.0f;

public:
    float hpfHz = 80.0f;
    int hpfOrder = 3;
    float lpfHz = 10000.0f;
    int lpfOrder = 2;
};
