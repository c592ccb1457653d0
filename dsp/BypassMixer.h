#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_dsp/juce_dsp.h>

#include <vector>

/** The dry path: the input delayed by the processing's latency, so that a bypassed track stays
    aligned with the others after the host's compensation, and the crossfade that bypass makes
    between it and the processed signal. */
class BypassMixer
{
public:
    static constexpr double fadeSeconds = 0.015;

    void prepare (const juce::dsp::ProcessSpec& spec, int delaySamples, bool bypassed);

    /** Empties the delay line. */
    void reset() noexcept;

    int getDelaySamples() const noexcept { return delaySamples; }

    /** Whether the dry path can take a block of this size. */
    bool fits (int numChannels, int numSamples) const noexcept;

    /** Takes the block's input into the delay line; the block's dry signal is then ready. */
    void push (const juce::AudioBuffer<float>& buffer, int numChannels, int numSamples) noexcept;

    void setBypassed (bool bypassed) noexcept { mix.setTargetValue (bypassed ? 1.0f : 0.0f); }
    bool isFading() const noexcept { return mix.isSmoothing(); }

    /** Replaces the block with its dry signal: the processing stands still meanwhile. */
    void outputDry (juce::AudioBuffer<float>& buffer, int numChannels, int numSamples) noexcept;

    /** True once, on the first call after outputDry: the processing has stood still and must start
        afresh. */
    bool resumes() noexcept;

    /** Blends the processed block towards the dry signal by the bypass fade's position. */
    void crossfade (juce::AudioBuffer<float>& buffer, int numChannels, int numSamples) noexcept;

private:
    int delaySamples = 0;
    juce::AudioBuffer<float> ring, dry;
    int writePosition = 0;
    std::vector<float> ramp;
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> mix { 0.0f };
    bool fullyBypassed = false;
};
