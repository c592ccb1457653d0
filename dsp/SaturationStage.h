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
    void prepare (const juce::dsp::ProcessSpec& spec);
    void reset() noexcept;

    float getLatencyInSamples() const noexcept { return oversampler.getLatencyInSamples(); }

    /** The latency before preparation: the oversampling's, the same at every rate. Allocates. */
    static float designLatencyInSamples() { return PolyphaseOversampler::latencyInSamples (oversamplingStages); }

    /** The first one or two channels in place. */
    void process (float* const* channels, int numChannels, int numSamples) noexcept;

private:
    static constexpr int oversamplingStages = 2;

    PolyphaseOversampler oversampler;
    DcBlocker dcBlockers[2];
};
