#pragma once

#include "../dsp/BypassMixer.h"
#include "../dsp/InputStage.h"
#include "../dsp/LevelControl.h"
#include "../dsp/SaturationStage.h"
#include "../dsp/SingleKnobCompressor.h"
#include "../dsp/ToneControls.h"
#include "ChainParameters.h"
#include "MeterValues.h"
#include "Meters.h"
#include "RealtimeAnnotations.h"

#include <juce_audio_processors/juce_audio_processors.h>

#if HAS_CLAP_JUCE_EXTENSIONS
    #include <clap-juce-extensions/clap-juce-extensions.h>
#endif

#include <atomic>

// clang-format off
/** The ORU Ambrel Acoustic channel: its parameters, saved state and lifecycle, and the chain of
    units it runs in order on each sub-block (see docs/architecture.md). */
class AmbrelAcousticAudioProcessor final : public juce::AudioProcessor
#if HAS_CLAP_JUCE_EXTENSIONS
                                         , public clap_juce_extensions::clap_juce_audio_processor_capabilities
#endif
// clang-format on
{
public:
    static constexpr int defaultEditorWidth = 650;
    static constexpr int minEditorWidth = 480;
    static constexpr int maxEditorWidth = 1600;

    static constexpr double fallbackSampleRate = 44100.0;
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

#if HAS_CLAP_JUCE_EXTENSIONS
    // CLAP hosts load the factory presets by the keys their preset discovery lists (ClapPresets.cpp).
    bool supportsPresetLoad() const noexcept override;
    bool presetLoadFromLocation (uint32_t locationKind, const char* location, const char* loadKey) noexcept override;
#endif

    /** What setStateInformation does, telling whether the state was taken: false means it was
        refused and nothing changed. Everything that restores a saved state from outside comes
        through here, so that no reader can skip a check. */
    bool restoreState (const void* data, int sizeInBytes);

    /** Clears the running state of every unit; settings, parameters and the dry path stay. */
    void resetDspState() noexcept;

    /** Makes the processor behave as if every parameter had always had its current value. */
    void snapParametersToCurrent() noexcept;

    /** The meters as the audio thread last left them; from any thread. */
    MeterValues getMeterValues() const noexcept { return meters.read(); }

    /** Shows these meter values until the audio thread publishes new ones: for still pictures. */
    void showMeterValues (const MeterValues& values) noexcept { meters.show (values); }

    int getPreparedChannels() const noexcept { return preparedChannels; }
    int getMaxBlockSize() const noexcept { return maxBlockSize; }
    int getDryDelaySamples() const noexcept { return bypassMixer.getDelaySamples(); }

    juce::AudioProcessorValueTreeState apvts;
    std::atomic<int> editorWidth { defaultEditorWidth };

private:
    // Hosts may deliver more than they announced: the chain runs on views of at most the prepared size.
    template <typename ProcessChunk>
    void forEachPreparedChunk (juce::AudioBuffer<float>& buffer, ProcessChunk&& process) noexcept;
    void processChunk (juce::AudioBuffer<float>& buffer) noexcept;
    void passDelayedDry (juce::AudioBuffer<float>& buffer) noexcept;
    void runChain (const juce::dsp::AudioBlock<float>& block, const ChainParameters::Settings& settings) noexcept;
    bool silenceIfBlownUp (juce::AudioBuffer<float>& buffer, int numChannels, int numSamples) noexcept;

    /** Calls visit (stage) for every stage of the chain: each is prepared, reset and
        snapped alike, and runChain runs them in order. */
    template <typename Visit>
    void forEachStage (Visit&& visit)
    {
        visit (inputStage);
        visit (saturation);
        visit (compressor);
        visit (toneControls);
    }

    // Each stage's part of the sub-block's settings; a stage without controls takes its empty Settings.
    template <typename Stage>
    static typename Stage::Settings settingsOf (const Stage&, const ChainParameters::Settings&) noexcept
    {
        return {};
    }
    static const InputStage::Settings& settingsOf (const InputStage&,
                                                   const ChainParameters::Settings& settings) noexcept
    {
        return settings.input;
    }
    static SingleKnobCompressor::Settings settingsOf (const SingleKnobCompressor&,
                                                      const ChainParameters::Settings& settings) noexcept
    {
        return { settings.compressorAmount };
    }
    static const ToneControls::Settings& settingsOf (const ToneControls&,
                                                     const ChainParameters::Settings& settings) noexcept
    {
        return settings.tone;
    }

    ChainParameters parameters;
    LevelControl inputLevel, outputLevel;
    InputStage inputStage;
    SaturationStage saturation;
    SingleKnobCompressor compressor;
    ToneControls toneControls;
    BypassMixer bypassMixer;
    Meters meters;

    int preparedChannels = 0;
    int maxBlockSize = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AmbrelAcousticAudioProcessor)
};
