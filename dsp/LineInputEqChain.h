#pragma once

#include "DynamicBell.h"
#include "FixedSlopeFilter.h"
#include "LineVoicings.h"
#include "SvfEqBand.h"

#include <juce_dsp/juce_dsp.h>

/** The fixed voicing of a line (pickup) input (a LineVoicing): high-pass and low-pass filters,
    a low shelf and up to three bells, a presence band that cuts when it gets loud relative to
    its own long-term level, and an output trim. */
class LineInputEqChain
{
public:
    static constexpr int maxChannels = 2;

    /** Sets up every filter from the voicing and clears all running state. */
    void prepare (const juce::dsp::ProcessSpec& spec, const LineVoicing& newVoicing);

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
    static constexpr int numStaticBands = 4;

    template <bool takesFilters>
    void processFrames (float* const* channels, int numChannels, int numSamples, FixedSlopeFilter* thenFirst,
                        FixedSlopeFilter* thenSecond) noexcept;

    /** The low shelf, then the bells. */
    const LineVoicing::Band& staticBand (int index) const noexcept
    {
        return index == 0 ? voicing.lowShelf : voicing.bells[index - 1];
    }

    LineVoicing voicing {};
    FixedSlopeFilter hpf;
    FixedSlopeFilter lpf;
    SvfEqBand bands[numStaticBands][maxChannels];
    DynamicBell presence;
    float outputGain = 1.0f;
};
