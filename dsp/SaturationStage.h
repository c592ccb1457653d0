#pragma once

#include "DcBlocker.h"
#include "PolyphaseOversampler.h"

#include <juce_dsp/juce_dsp.h>

/** The saturation: the soft clipper at four times the rate (two 2x stages of half-band
    polyphase IIR filters at maximum quality), then a DC blocker per channel, since the clipper's
    asymmetry leaves an offset. */
class SaturationStage
{
public:
    /** Nothing to set: IN_GAIN, ahead of it, is what drives it. */
    struct Settings
    {
    };

    void prepare (const juce::dsp::ProcessSpec& spec);
    void reset() noexcept;

    float getLatencyInSamples() const noexcept { return oversampler.getLatencyInSamples(); }

    /** The latency before preparation: the oversampling's, the same at every rate. Allocates. */
    static float designLatencyInSamples() { return PolyphaseOversampler::latencyInSamples (oversamplingStages); }

    /** The first one or two channels in place. */
    void process (const juce::dsp::AudioBlock<float>& block, const Settings& settings) noexcept;

private:
    static constexpr int oversamplingStages = 2;

    PolyphaseOversampler oversampler;
    DcBlocker dcBlockers[2];
};
