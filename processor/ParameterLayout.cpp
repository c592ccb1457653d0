#include "ParameterTable.h"
#include "PluginProcessor.h"

namespace
{
constexpr int parameterVersion = 1;

std::unique_ptr<juce::RangedAudioParameter> parameterFor (const ParameterTable::Row& row)
{
    const juce::ParameterID id { row.id, parameterVersion };

    switch (row.kind)
    {
        case ParameterTable::Kind::toggle:
            return std::make_unique<juce::AudioParameterBool> (id, row.name, row.defaultValue > 0.5f);
        case ParameterTable::Kind::choice:
            return std::make_unique<juce::AudioParameterChoice> (
                id, row.name, juce::StringArray (row.choices.texts, row.choices.count),
                juce::roundToInt (row.defaultValue));
        case ParameterTable::Kind::continuous:
            break;
    }

    return std::make_unique<juce::AudioParameterFloat> (
        id, row.name, juce::NormalisableRange<float> (row.minimum, row.maximum, row.step, 1.0f), row.defaultValue,
        juce::AudioParameterFloatAttributes().withLabel (row.unitLabel));
}
} // namespace

juce::AudioProcessorValueTreeState::ParameterLayout AmbrelAcousticAudioProcessor::createParameterLayout()
{
    juce::AudioProcessorValueTreeState::ParameterLayout layout;

    for (const auto& row : ParameterTable::rows)
        layout.add (parameterFor (row));

    return layout;
}
