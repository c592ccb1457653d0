/*
 * Parses "ID=value" text against the processor's parameters, sets them, and lists every parameter
 * for help text. parse splits at the first '=', strips quotes from the value and finds the
 * parameter by ID. It then reads the value by the parameter's kind: a choice by its text or a
 * whole index, a switch by on/off words, and anything else as a number in the parameter's own
 * units, checked against its range. applyAll runs parse on each assignment and sets each value
 * through the host.
 */
#include "ParameterAssignment.h"

#include "CommandLineNumber.h"

namespace ParameterAssignment
{
namespace
{
juce::String unquoted (juce::String text)
{
    text = text.trim();
    if (text.length() >= 2 && (text.startsWithChar ('"') || text.startsWithChar ('\''))
        && text.getLastCharacter() == text[0])
        return text.substring (1, text.length() - 1);
    return text;
}

// Text matches come first, with case ignored. Otherwise a whole number from 0 to count-1 is taken
// as the index: with three choices, "2" gives 2, while "2.5" and "3" give nothing.
std::optional<float> choiceIndex (const juce::AudioParameterChoice& choice, const juce::String& value)
{
    for (int i = 0; i < choice.choices.size(); ++i)
        if (choice.choices[i].equalsIgnoreCase (value))
            return static_cast<float> (i);

    if (const auto index = CommandLineNumber::real (value);
        index.has_value() && *index == std::floor (*index) && *index >= 0.0 && *index < choice.choices.size())
        return static_cast<float> (*index);

    return std::nullopt;
}

std::optional<float> switchValue (const juce::String& value)
{
    for (const auto* on : { "on", "true", "1" })
        if (value.equalsIgnoreCase (on))
            return 1.0f;
    for (const auto* off : { "off", "false", "0" })
        if (value.equalsIgnoreCase (off))
            return 0.0f;
    return std::nullopt;
}
} // namespace

Result parse (const juce::String& assignment, juce::AudioProcessorValueTreeState& parameters)
{
    Result result;
    const auto equals = assignment.indexOfChar ('=');

    // Covers both a missing '=' (index -1) and an empty ID such as "=5" (index 0).
    if (equals <= 0)
    {
        result.error = "expected ID=value, got '" + assignment + "'";
        return result;
    }

    const auto id = assignment.substring (0, equals).trim();
    const auto value = unquoted (assignment.substring (equals + 1));
    auto* parameter = parameters.getParameter (id);

    if (parameter == nullptr)
    {
        result.error = "unknown parameter ID '" + id + "' (see --help for the list)";
        return result;
    }

    result.parameter = parameter;

    if (auto* choice = dynamic_cast<juce::AudioParameterChoice*> (parameter))
    {
        if (const auto index = choiceIndex (*choice, value))
            result.normalisedValue = parameter->convertTo0to1 (*index);
        else
            result.error =
                id + " has no choice '" + value + "' (choices: \"" + choice->choices.joinIntoString ("\", \"") + "\")";
        return result;
    }

    if (dynamic_cast<juce::AudioParameterBool*> (parameter) != nullptr)
    {
        if (const auto on = switchValue (value))
            result.normalisedValue = *on;
        else
            result.error = id + " takes On or Off, not '" + value + "'";
        return result;
    }

    const auto& range = parameter->getNormalisableRange();
    const auto parsed = CommandLineNumber::real (value);
    if (! parsed.has_value())
    {
        result.error = id + " takes a number, not '" + value + "'";
        return result;
    }

    // The check is made in real units before normalising, so In Gain=30 fails here instead of
    // being clamped to 24 dB.
    if (*parsed < range.start || *parsed > range.end)
    {
        result.error = id + "=" + value + " is out of range " + juce::String (range.start) + " .. "
                       + juce::String (range.end) + " " + parameter->getLabel();
        return result;
    }

    result.normalisedValue = parameter->convertTo0to1 (static_cast<float> (*parsed));
    return result;
}

juce::Result applyAll (const juce::StringArray& assignments, juce::AudioProcessorValueTreeState& parameters)
{
    for (const auto& assignment : assignments)
    {
        const auto parsed = parse (assignment, parameters);
        if (parsed.error.isNotEmpty())
            return juce::Result::fail (parsed.error);
        // Each value is set before the next assignment is parsed, so a later failure leaves the
        // earlier ones applied.
        parsed.parameter->setValueNotifyingHost (parsed.normalisedValue);
    }
    return juce::Result::ok();
}

juce::String describeAll (juce::AudioProcessorValueTreeState& parameters)
{
    juce::String text;

    for (auto* parameter : parameters.processor.getParameters())
    {
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter);
        // A parameter that is not ranged has no ID or range to list, so it is skipped.
        if (ranged == nullptr)
            continue;

        text << "  " << ranged->getParameterID().paddedRight (' ', 14);

        if (auto* choice = dynamic_cast<juce::AudioParameterChoice*> (ranged))
            text << "\"" << choice->choices.joinIntoString ("\" | \"") << "\"";
        else if (dynamic_cast<juce::AudioParameterBool*> (ranged) != nullptr)
            text << "On | Off";
        else
            text << ranged->getNormalisableRange().start << " .. " << ranged->getNormalisableRange().end << " "
                 << ranged->getLabel();

        // The default is shown as the parameter's own text for its default normalised value, at
        // most 64 characters.
        text << "   (default " << ranged->getText (ranged->getDefaultValue(), 64) << ")\n";
    }

    return text;
}
} // namespace ParameterAssignment
