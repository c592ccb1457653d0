#include "PluginEditor.h"

#include "../processor/PluginProcessor.h"

AmbrelAcousticAudioProcessorEditor::AmbrelAcousticAudioProcessorEditor (AmbrelAcousticAudioProcessor& p)
    : AudioProcessorEditor (p)
{
    setSize (650, 487);
}

AmbrelAcousticAudioProcessorEditor::~AmbrelAcousticAudioProcessorEditor() = default;

void AmbrelAcousticAudioProcessorEditor::paint (juce::Graphics& g) { g.fillAll (juce::Colours::black); }

void AmbrelAcousticAudioProcessorEditor::resized() {}
