#pragma once

#include <string>
#include <string_view>
#include <vector>

/** One of the plug-in's twelve parameters as the processor and any host must show it. Written
    out here, never read from the plug-in, so that the tests check the plug-in against it. Plain
    C++: the processor tests and the hosting tools build JUCE differently. */
struct ExpectedParameter
{
    enum class Kind
    {
        toggle,
        decibels,
        amount,
        choice
    };

    const char* id;
    const char* name;
    Kind kind;
    float minimum, maximum, step;
    float defaultValue; // in real units: dB, the choice index, 0 or 1
    std::vector<const char*> choices;

    bool isContinuous() const { return kind == Kind::decibels || kind == Kind::amount; }
    const char* unitLabel() const { return kind == Kind::decibels ? "dB" : ""; }

    /** The host's normalised value of a value in real units. */
    float normalised (float realValue) const;
    float realValue (float normalisedValue) const;

    /** The plug-in's own text for a legal value: one decimal for 0.1 steps, three for 0.001,
        the choice text, "On" or "Off". */
    std::string textFor (float realValue) const;

    /** Legal values worth a look: both ends, the default, and a few in between. */
    std::vector<float> sampleValues() const;

    /** The values an automation run throws the parameter between: its ends and its default. */
    std::vector<float> extremes() const;
};

/** The twelve parameters in the plug-in's own (host) order. */
const std::vector<ExpectedParameter>& expectedParameters();

/** Index in expectedParameters() of an ID, or -1. */
int indexOfParameter (std::string_view id);
