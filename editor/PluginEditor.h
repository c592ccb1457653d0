#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

class AmbrelAcousticAudioProcessor;

class AmbrelAcousticAudioProcessorEditor final : public juce::AudioProcessorEditor
{
public:
    explicit AmbrelAcousticAudioProcessorEditor (AmbrelAcousticAudioProcessor&);
    ~AmbrelAcousticAudioProcessorEditor() override;

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AmbrelAcousticAudioProcessorEditor)
};
