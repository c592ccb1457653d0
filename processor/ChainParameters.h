#pragma once

#include "../dsp/InputStage.h"
#include "../dsp/ToneControls.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>

/** The parameters as the audio thread takes them: each read once per sub-block, the level and
    tone controls through their smoothers. No unit of the chain reads a parameter itself. */
class ChainParameters
{
public:
    static constexpr double smoothingSeconds = 0.02;

    struct Settings
    {
        float inGainDb = 0.0f, outGainDb = 0.0f;
        InputStage::Settings input;
        ToneControls::Settings tone;
        float compressorAmount = 0.0f;
        bool compressorFirst = false;
    };

    explicit ChainParameters (juce::AudioProcessorValueTreeState& state);

    void prepare (double sampleRate) noexcept;

    /** Puts every smoother at its parameter's current value. */
    void snap() noexcept;

    bool bypassOn() const noexcept;

    /** The sub-block's settings, the smoothers advanced by its length. */
    Settings next (int numSamples) noexcept;

    /** The parameters' values as they stand, unsmoothed. */
    Settings current() const noexcept;

private:
    using Smoother = juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear>;

    struct Smoothed
    {
        const std::atomic<float>* parameter;
        Smoother smoother;

        float next (int numSamples) noexcept;
    };

    Settings withChoices (float inGainDb, float outGainDb, const ToneControls::Settings& tone) const noexcept;

    const std::atomic<float>* bypass;
    Smoothed inGain, outGain, cuerpo, madera, foco, brillo;
    const std::atomic<float>*inputSource, *hpfState, *lpfState, *compresor, *compRouting;
};
