#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_dsp/juce_dsp.h>

#include "PolyphaseOversampler.h"

#include <vector>

/** One-knob compressor working at twice the sample rate: stereo-linked peak detector,
    programme-dependent release and a soft clipper. The knob sets compression and
    make-up gain together.
*/
class SingleKnobCompressor
{
public:
    struct Settings
    {
        /** COMPRESOR, 0 to 1: compression and make-up gain together. */
        float amount = 0.0f;
    };

    /** One or two channels (any other count is two). Allocates; call while audio is stopped. */
    void prepare (const juce::dsp::ProcessSpec& spec);

    /** Clears the oversampler's state and the gain; the release coefficient and the last
        block's reduction keep their values. */
    void reset() noexcept;

    /** The oversampler's delay in samples at the base rate (fractional); 0 before preparation. */
    float getLatencyInSamples() const noexcept;

    /** The latency before preparation: the oversampling's, the same at every rate. Allocates. */
    static float designLatencyInSamples() { return PolyphaseOversampler::latencyInSamples (oversamplingStages); }

    /** Processes the first one or two channels of the block in place. */
    void process (const juce::dsp::AudioBlock<float>& block, const Settings& settings) noexcept;

    /** The deepest gain reduction of the last block, in dB (0 or negative). */
    float getGainReductionDb() const noexcept { return gainReductionDb; }

private:
    static constexpr int oversamplingStages = 1;

    float processPiece (juce::dsp::AudioBlock<float>& piece, float makeup, float drive) noexcept;
    float updateGain (double target) noexcept;

    PolyphaseOversampler oversampler;
    double oversampledRate = 176400.0;
    double gain = 1.0;
    double attackCoef = 0.0;
    double releaseCoef = 0.0;
    int releaseCountdown = 0;
    int preparedChannels = 0;
    int preparedBlockSize = 0;
    float gainReductionDb = 0.0f;
    std::vector<float> frameGains; // the gain of each oversampled frame of the current piece
};
