#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <optional>

/** What a screen reader says about a parameter and what it accepts back, in the parameter's own
    words and unit, never in the panel's printed scale. */
namespace ParameterWords
{
/** The host's name, with the word printed on the panel after it where that differs:
    "Cuerpo (body)"; just the name when the panel word is empty or the same. */
juce::String title (const juce::RangedAudioParameter& parameter, const juce::String& panelWord);

/** The parameter's own text of its current value with its unit: "+3.0 dB", "LINE 1". A value
    above zero on a range that also goes below zero carries its plus sign. */
juce::String valueText (const juce::RangedAudioParameter& parameter);

/** A number typed for the parameter, with or without its own unit, limited to the parameter's
    range; nothing for text that is empty, not a number or in another unit. */
std::optional<float> typedValue (const juce::RangedAudioParameter& parameter, const juce::String& typed);

/** The index of the choice whose text was typed (case and surrounding spaces ignored); nothing
    when no choice has that text. */
std::optional<int> typedChoice (const juce::RangedAudioParameter& parameter, const juce::String& typed);
} // namespace ParameterWords
