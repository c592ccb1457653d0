/*
 * Builds the processor's twelve parameters in host order: a bypass switch, dB levels centred on 0,
 * four choices and the 0..1 compressor amount. Every ID comes from ParameterIds and carries
 * version 1.
 */
#include "../dsp/SelectorFilters.h"
#include "ParameterIds.h"
#include "PluginProcessor.h"

namespace
{
constexpr int parameterVersion = 1;

juce::ParameterID idFor (const char* id) { return { id, parameterVersion }; }

std::unique_ptr<juce::AudioParameterFloat> decibelParameter (const char* id, const char* name, float limit)
{
    // Symmetric range in 0.1 dB steps with a linear skew of 1.0 and a default of 0 dB: a limit of
    // 12 gives -12..+12 dB.
    return std::make_unique<juce::AudioParameterFloat> (idFor (id), name,
                                                        juce::NormalisableRange<float> (-limit, limit, 0.1f, 1.0f),
                                                        0.0f, juce::AudioParameterFloatAttributes().withLabel ("dB"));
}

std::unique_ptr<juce::AudioParameterChoice> choiceParameter (const char* id, const char* name,
                                                             const juce::StringArray& choices, int defaultIndex)
{
    return std::make_unique<juce::AudioParameterChoice> (idFor (id), name, choices, defaultIndex);
}
} // namespace

juce::AudioProcessorValueTreeState::ParameterLayout AmbrelAcousticAudioProcessor::createParameterLayout()
{
    namespace id = ParameterIds;

    juce::AudioProcessorValueTreeState::ParameterLayout layout;

    layout.add (std::make_unique<juce::AudioParameterBool> (idFor (id::bypass), "Bypass", false));
    layout.add (decibelParameter (id::inGain, "In Gain", 24.0f));
    layout.add (decibelParameter (id::outGain, "Out Gain", 24.0f));
    layout.add (choiceParameter (id::inputSource, "Input Source", { "MIC", "LINE 1", "LINE 2" }, 0));
    // HPF and LPF take their choice texts from SelectorFilters' tables and both start at index 2.
    layout.add (choiceParameter (id::hpfState, "HPF", SelectorFilters::choiceTexts (SelectorFilters::highPass), 2));
    layout.add (choiceParameter (id::lpfState, "LPF", SelectorFilters::choiceTexts (SelectorFilters::lowPass), 2));
    layout.add (decibelParameter (id::cuerpo, "Cuerpo", 12.0f));
    layout.add (decibelParameter (id::madera, "Madera", 12.0f));
    layout.add (decibelParameter (id::foco, "Foco", 12.0f));
    layout.add (decibelParameter (id::brillo, "Brillo", 15.0f));
    // A plain amount from 0 to 1 in thousandths, with no unit label and a default of 0.
    layout.add (std::make_unique<juce::AudioParameterFloat> (
        idFor (id::compresor), "Compresor", juce::NormalisableRange<float> (0.0f, 1.0f, 0.001f, 1.0f), 0.0f));
    // Defaults to index 1, "Post".
    layout.add (choiceParameter (id::compRouting, "Comp Routing", { "Pre", "Post" }, 1));

    return layout;
}
