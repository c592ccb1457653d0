#pragma once

#include "../dsp/AutoThresholdDynamicBand.h"
#include "../dsp/BrilloShelf.h"
#include "../dsp/DcBlocker.h"
#include "../dsp/FixedSlopeFilter.h"
#include "../dsp/LineInputEqChain.h"
#include "../dsp/PolyphaseOversampler.h"
#include "../dsp/RmsClipFollower.h"
#include "../dsp/SelectorFade.h"
#include "../dsp/SingleKnobCompressor.h"
#include "../dsp/SvfEqBand.h"
#include "../dsp/ToneControls.h"
#include "../dsp/TptBandPass.h"
#include "RealtimeAnnotations.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_dsp/juce_dsp.h>

#include <atomic>
#include <memory>
#include <vector>

/** The ORU Ambrel Acoustic channel: parameters, lifecycle, block processing, saved state
    and the tone and saturation chain. */
class AmbrelAcousticAudioProcessor final : public juce::AudioProcessor
{
public:
    static constexpr int defaultEditorWidth = 650;
    static constexpr int minEditorWidth = 480;
    static constexpr int maxEditorWidth = 1600;

    static constexpr double fallbackSampleRate = 44100.0;
    static constexpr double gainSmoothingSeconds = 0.02;
    static constexpr double bypassFadeSeconds = 0.015;
    static constexpr double safetyRmsLimit = 10000.0;

    AmbrelAcousticAudioProcessor();
    ~AmbrelAcousticAudioProcessor() override;

    static juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();

    const juce::String getName() const override;
    void prepareToPlay (double sampleRate, int samplesPerBlock) override;
    void releaseResources() override;
    using AudioProcessor::processBlock;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) AMBREL_NONBLOCKING override;
    void processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) AMBREL_NONBLOCKING override;
    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;
    bool isMidiEffect() const override;
    void reset() override;
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;
    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& newName) override;
    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    /** What setStateInformation does, telling whether the state was taken: false means it was
        refused and nothing changed. Everything that restores a saved state from outside comes
        through here, so that no reader can skip a check. */
    bool restoreState (const void* data, int sizeInBytes);

    /** Clears the running state of every DSP object; settings, parameters and the dry path stay. */
    void resetDspState() noexcept;

    /** Makes the processor behave as if every parameter had always had its current value. */
    void snapParametersToCurrent() noexcept;

    int getPreparedChannels() const noexcept { return preparedChannels; }
    int getMaxBlockSize() const noexcept { return maxBlockSize; }
    int getDryDelaySamples() const noexcept { return dryDelaySamples; }

private:
    struct RawParameters
    {
        std::atomic<float>* bypass = nullptr;
        std::atomic<float>* inGain = nullptr;
        std::atomic<float>* outGain = nullptr;
        std::atomic<float>* inputSource = nullptr;
        std::atomic<float>* hpfState = nullptr;
        std::atomic<float>* lpfState = nullptr;
        std::atomic<float>* cuerpo = nullptr;
        std::atomic<float>* madera = nullptr;
        std::atomic<float>* foco = nullptr;
        std::atomic<float>* brillo = nullptr;
        std::atomic<float>* compresor = nullptr;
        std::atomic<float>* compRouting = nullptr;
    };

    /** Every value the tone and saturation chain takes for a sub-block, read once by the frame:
        the chain itself reads no parameter. */
    struct ChainSettings
    {
        ToneControls::Settings tone;
        int inputChoice, hpfChoice, lpfChoice;
        float compressorAmount;
        bool compressorFirst;
    };

    using LinearSmoother = juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear>;

    static float read (const std::atomic<float>* value) noexcept { return value->load (std::memory_order_relaxed); }
    static int readChoice (const std::atomic<float>* value, int highest = 2) noexcept;

    // Frame around the chain.
    template <typename ProcessChunk>
    void forEachPreparedChunk (juce::AudioBuffer<float>& buffer, ProcessChunk&& process) noexcept;
    void processChunk (juce::AudioBuffer<float>& buffer) noexcept;
    void passDelayedDry (juce::AudioBuffer<float>& buffer) noexcept;
    bool dryPathFits (int numChannels, int numSamples) const noexcept;
    void writeDryPath (const juce::AudioBuffer<float>& buffer, int numChannels, int numSamples) noexcept;
    void applyBypassCrossfade (juce::AudioBuffer<float>& buffer, int numChannels, int numSamples) noexcept;
    bool silenceIfBlownUp (juce::AudioBuffer<float>& buffer, int numChannels, int numSamples) noexcept;
    void snapDecibelSmoothers() noexcept;
    ChainSettings readChainSettings (int numSamples) noexcept;
    static void applyLinearGainRamp (juce::AudioBuffer<float>& buffer, int numChannels, int numSamples, float startGain,
                                     float endGain) noexcept;

    // The tone and saturation chain.
    void prepareToneStage (double sampleRate);
    void resetToneChain() noexcept;
    void snapToneChain() noexcept;
    void processToneChain (juce::AudioBuffer<float>& buffer, int numChannels, int numSamples,
                           const ChainSettings& settings) noexcept;

    /** The input voicing, then HPF and LPF, for when the voicing's own pass cannot take the
        filters along: MIC, or a selector fading. */
    void runVoicingAndFilterStages (juce::AudioBuffer<float>& buffer, int numChannels, int numSamples,
                                    const ChainSettings& settings, bool filtersSteady) noexcept;
    void runSwitchedFilterStages (juce::AudioBuffer<float>& buffer, int numChannels, int numSamples,
                                  const ChainSettings& settings) noexcept;
    void runInputVoicing (int choice, juce::AudioBuffer<float>& buffer, int numChannels, int numSamples) noexcept;
    static void runFilterStage (FixedSlopeFilter& filter, juce::AudioBuffer<float>& buffer, int numChannels,
                                int numSamples) noexcept;
    /** Both filter stages in one pass, for when neither is fading between choices. */
    static void runFilterStages (FixedSlopeFilter& highPass, FixedSlopeFilter& lowPass,
                                 juce::AudioBuffer<float>& buffer, int numChannels, int numSamples) noexcept;
    void saturate (juce::AudioBuffer<float>& buffer, int numChannels, int numSamples) noexcept;

public:
    juce::AudioProcessorValueTreeState apvts;

private:
    RawParameters raw;
    double currentSampleRate = fallbackSampleRate;

public:
    RmsClipFollower inputFollower, outputFollower;

private:
    PolyphaseOversampler saturationOversampler;
    DcBlocker dcBlockers[2];
    int dryDelaySamples = 0;
    int preparedChannels = 0;

public:
    std::atomic<int> editorWidth { defaultEditorWidth };

private:
    juce::AudioBuffer<float> dryRing, dryBuffer;
    int dryWritePos = 0;
    std::vector<float> bypassRamp;
    LinearSmoother bypassMix { 0.0f };
    bool wasFullyBypassed = false;

    SelectorFade inputSelector, hpfSelector, lpfSelector;
    juce::AudioBuffer<float> scratch;
    // The block's input as the input meter reads it (after IN_GAIN), for at most two channels.
    juce::AudioBuffer<float> meteredInput;

    LinearSmoother inGainDb { 0.0f }, outGainDb { 0.0f }, cuerpoDb { 0.0f }, maderaDb { 0.0f }, focoDb { 0.0f },
        brilloDb { 0.0f };

    LineInputEqChain line1Chain, line2Chain;
    FixedSlopeFilter hpfBank[3], lpfBank[3];

    ToneControls toneControls;

    float lastInGain = 1.0f, lastOutGain = 1.0f;

public:
    SingleKnobCompressor compressor;

private:
    int maxBlockSize = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AmbrelAcousticAudioProcessor)
};
