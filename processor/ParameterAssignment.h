#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <optional>

/** Turns "ID=value" texts into parameter values the way a user means them: real units for
    numbers (dB, amounts), choice texts or indices for choices, On/Off for switches. */
namespace ParameterAssignment
{
struct Result
{
    juce::RangedAudioParameter* parameter = nullptr;
    float normalisedValue = 0.0f;
    juce::String error;
};

/** Parses one assignment against the processor's parameters; error is set when it cannot. */
Result parse (const juce::String& assignment, juce::AudioProcessorValueTreeState& parameters);

/** Parses and sets every assignment in turn; fails with the first one that cannot be parsed. */
juce::Result applyAll (const juce::StringArray& assignments, juce::AudioProcessorValueTreeState& parameters);

/** Every parameter ID with its range or choices, for --help. */
juce::String describeAll (juce::AudioProcessorValueTreeState& parameters);
} // namespace ParameterAssignment
