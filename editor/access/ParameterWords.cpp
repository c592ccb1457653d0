/*
 * Turns parameters into the words a screen reader speaks and back: a title, the current value with
 * sign and unit, and typed text read as a value or a choice, giving nothing rather than a guess.
 */
#include "ParameterWords.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace ParameterWords
{
namespace
{
/** The minus sign a screen reader or a word processor may type instead of the hyphen. */
const juce::String typographicMinus = juce::String::charToString (static_cast<juce::juce_wchar> (0x2212));

std::optional<double> plainNumber (const juce::String& text)
{
    // Allowing only digits, dots and signs rules out exponents, spaces and commas; strtod must
    // then use every character, so "1.2.3" or "+-" give nothing, and errno catches numbers out of
    // range.
    if (text.isEmpty() || ! text.containsOnly ("0123456789.+-"))
        return {};

    const auto characters = text.toStdString();
    char* end = nullptr;
    errno = 0;
    const auto number = std::strtod (characters.c_str(), &end);

    if (end != characters.c_str() + characters.size() || errno != 0 || ! std::isfinite (number))
        return {};

    return number;
}
} // namespace

juce::String title (const juce::RangedAudioParameter& parameter, const juce::String& panelWord)
{
    const auto name = parameter.getName (100);

    if (panelWord.isEmpty() || panelWord.equalsIgnoreCase (name))
        return name;

    return name + " (" + panelWord + ")";
}

juce::String valueText (const juce::RangedAudioParameter& parameter)
{
    const auto normalised = parameter.getValue();
    auto text = parameter.getText (normalised, 0);

    // A plus sign marks positive values of a range that goes below zero: with a range from -12 and
    // unit dB, text "3" becomes "+3 dB".
    if (parameter.getNormalisableRange().start < 0.0f && parameter.convertFrom0to1 (normalised) > 0.0f)
        text = "+" + text;

    const auto unit = parameter.getLabel();
    return unit.isEmpty() ? text : text + " " + unit;
}

std::optional<float> typedValue (const juce::RangedAudioParameter& parameter, const juce::String& typed)
{
    auto text = typed.trim().replace (typographicMinus, "-");
    const auto unit = parameter.getLabel();

    // Example: " −6 dB" with unit dB becomes "-6"; the result is a plain value, not normalised,
    // clamped to the range.
    if (unit.isNotEmpty() && text.endsWithIgnoreCase (unit))
        text = text.dropLastCharacters (unit.length()).trimEnd();

    const auto number = plainNumber (text);

    if (! number.has_value())
        return {};

    const auto& range = parameter.getNormalisableRange();
    return juce::jlimit (range.start, range.end, static_cast<float> (*number));
}

std::optional<int> typedChoice (const juce::RangedAudioParameter& parameter, const juce::String& typed)
{
    const auto wanted = typed.trim();
    const auto choices = parameter.getAllValueStrings();

    // Case-insensitive whole match; the first equal choice wins, and empty text matches none.
    for (int i = 0; i < choices.size(); ++i)
        if (wanted.isNotEmpty() && choices[i].equalsIgnoreCase (wanted))
            return i;

    return {};
}
} // namespace ParameterWords
