#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

/** Sets a parameter from text the way a user writes it: a number in the parameter's own units,
    a choice by its text or index, a switch as On/Off. */
namespace ParameterText
{
/** Returns an empty string on success, otherwise what was wrong. */
juce::String apply (juce::AudioProcessorValueTreeState& tree, const juce::String& parameterId,
                    const juce::String& text);
} // namespace ParameterText
