#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

/** Shared pieces of the panel's choice switches. */
namespace SwitchParameter
{
/** The tree's parameter with this ID; a switch cannot be built without it. */
juce::RangedAudioParameter& require (juce::AudioProcessorValueTreeState& tree, const juce::String& parameterId);

/** Which of count equal segments of extent the position falls in, counted from 0 and limited
    to the first and last segment (positions outside fall to the nearer end). */
int segmentAt (float position, float extent, int count) noexcept;

/** The next position of a click among positions 0..lastPosition: one step in stepDirection,
    turning back at either end (0, 1, 2, 1, 0, 1, ... for three; a plain toggle for two; always 0
    for one); updates stepDirection when it turns. */
int stepBackAndForth (int position, int& stepDirection, int lastPosition) noexcept;
} // namespace SwitchParameter
