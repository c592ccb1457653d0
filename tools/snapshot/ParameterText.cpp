/*
 * Sets a parameter from user text according to its type. Choices are matched by name or index,
 * switches by On/Off-style words, and any other parameter takes a number within its own range.
 * Each helper returns an empty string on success and the expected form on failure.
 */
#include "ParameterText.h"

#include <cmath>
#include <cstdlib>

namespace
{
bool isNumber (const juce::String& text)
{
    const auto trimmed = text.trim().toStdString();
    char* end = nullptr;
    const auto value = std::strtod (trimmed.c_str(), &end);
    // The whole trimmed text must parse and be finite: "3.5" passes, while "3x", "" and "inf" do
    // not.
    return ! trimmed.empty() && *end == '\0' && std::isfinite (value);
}

juce::String applyChoice (juce::AudioParameterChoice& choice, const juce::String& text)
{
    // The true argument makes the name match ignore case; names are tried before indices, so a
    // choice named "1" wins over index 1.
    const auto index = choice.choices.indexOf (text.trim(), true);

    if (index >= 0)
    {
        choice.setValueNotifyingHost (choice.convertTo0to1 (static_cast<float> (index)));
        return {};
    }

    // getIntValue takes the whole part, e.g. "2.7" selects index 2.
    if (isNumber (text) && text.getIntValue() >= 0 && text.getIntValue() < choice.choices.size())
    {
        choice.setValueNotifyingHost (choice.convertTo0to1 (static_cast<float> (text.getIntValue())));
        return {};
    }

    return "expected one of: " + choice.choices.joinIntoString (", ");
}

juce::String applySwitch (juce::AudioParameterBool& toggle, const juce::String& text)
{
    const auto word = text.trim().toLowerCase();

    // Matched without regard to case after trimming, e.g. " ON " switches it on.
    if (word == "on" || word == "true" || word == "1")
        toggle.setValueNotifyingHost (1.0f);
    else if (word == "off" || word == "false" || word == "0")
        toggle.setValueNotifyingHost (0.0f);
    else
        return "expected On or Off";

    return {};
}
} // namespace

namespace ParameterText
{
juce::String apply (juce::AudioProcessorValueTreeState& tree, const juce::String& parameterId, const juce::String& text)
{
    auto* parameter = tree.getParameter (parameterId);

    if (parameter == nullptr)
        return "no parameter " + parameterId;

    // Choices and switches are tested before the number path, because they accept numbers too.
    if (auto* choice = dynamic_cast<juce::AudioParameterChoice*> (parameter))
        return applyChoice (*choice, text);

    if (auto* toggle = dynamic_cast<juce::AudioParameterBool*> (parameter))
        return applySwitch (*toggle, text);

    if (! isNumber (text))
        return "expected a number";

    const auto& range = parameter->getNormalisableRange();
    // snapToLegalValue keeps the number inside the range and on its step before it is normalised.
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (range.snapToLegalValue (text.getFloatValue())));
    return {};
}
} // namespace ParameterText
