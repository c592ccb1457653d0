#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <map>
#include <vector>

/** The saved states a release writes, kept under tests/golden/states so that every later build can
    prove it still opens them: each NAME.state with NAME.values (the parameter values it must
    restore, one "ID=plain value" a line) and NAME.wav (the test signal rendered from it). */
namespace GoldenStates
{
/** How to set a fresh processor up for one state. */
struct Case
{
    juce::String name;
    std::function<juce::Result (juce::AudioProcessorValueTreeState&)> setUp;
};

/** The default, each factory preset, each parameter at either end of its range, and BYPASS on. */
std::vector<Case> cases (juce::AudioProcessorValueTreeState& parameters);

using Values = std::map<juce::String, float>;

/** Every parameter's value in its own units (dB, amount, choice index, 0 or 1). */
Values valuesOf (juce::AudioProcessorValueTreeState& parameters);

juce::String valuesText (const Values& values);
Values parseValues (const juce::String& text);

/** The committed test signal every state is rendered from. */
juce::File inputFile (const juce::File& folder);

/** Writes the test signal: a quarter of a second of a plucked low note with a bright click. */
juce::Result writeInputSignal (const juce::File& file);

/** Renders the input from the state as 32-bit float WAV, so that a render holds every bit. */
juce::Result render (const juce::File& folder, const juce::File& stateFile, const juce::File& output);
} // namespace GoldenStates
