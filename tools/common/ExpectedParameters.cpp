/*
 * Holds the fixed table of the plug-in's twelve parameters and the value helpers the tests check
 * the plug-in against. `normalised` and `realValue` map linearly between a parameter's range and
 * 0..1, and `textFor` formats a real value by its kind. `sampleValues` and `extremes` pick the
 * values to try, and `indexOfParameter` finds a row by ID.
 */
#include "ExpectedParameters.h"

#include <cmath>
#include <cstdio>

// For IN_GAIN (-24..24), 0 dB gives 0.5 and 3 dB gives 27/48 = 0.5625.
float ExpectedParameter::normalised (float value) const { return (value - minimum) / (maximum - minimum); }

float ExpectedParameter::realValue (float normalisedValue) const
{
    return minimum + normalisedValue * (maximum - minimum);
}

namespace
{
std::string withDecimals (float value, int decimals)
{
    char text[32];
    // The `*` takes the precision from `decimals`, so -6.5 with 1 gives "-6.5".
    std::snprintf (text, sizeof (text), "%.*f", decimals, static_cast<double> (value));
    return text;
}
} // namespace

std::string ExpectedParameter::textFor (float value) const
{
    switch (kind)
    {
        case Kind::toggle:
            return value > 0.5f ? "On" : "Off";
        case Kind::choice:
            return choices[static_cast<size_t> (std::lround (value))];
        case Kind::decibels:
            return withDecimals (value, 1);
        case Kind::amount:
            return withDecimals (value, 3);
    }
    return {};
}

std::vector<float> ExpectedParameter::sampleValues() const
{
    switch (kind)
    {
        case Kind::toggle:
            return { 0.0f, 1.0f };
        case Kind::choice:
        {
            std::vector<float> indices;
            for (size_t i = 0; i < choices.size(); ++i)
                indices.push_back (static_cast<float> (i));
            return indices;
        }
        case Kind::decibels:
            // For IN_GAIN this gives -24, -23.9, -6.5, 0, 3, 23.9 and 24. -6.5 and 3 fall inside
            // every decibel range in the table, the narrowest being ±12.
            return { minimum, minimum + 0.1f, -6.5f, 0.0f, 3.0f, maximum - 0.1f, maximum };
        case Kind::amount:
            return { 0.0f, 0.001f, 0.25f, 0.5f, 0.999f, 1.0f };
    }
    return {};
}

std::vector<float> ExpectedParameter::extremes() const
{
    // For toggles and choices, every legal value is already an extreme.
    if (kind == Kind::toggle || kind == Kind::choice)
        return sampleValues();
    return { minimum, defaultValue, maximum };
}

// The table is built on the first call and shared after that. Each row gives id, name, kind,
// minimum, maximum, step, default and choices; HPF's default of 2 is "50 Hz (18 dB/oct)".
const std::vector<ExpectedParameter>& expectedParameters()
{
    using Kind = ExpectedParameter::Kind;
    // clang-format off
    static const std::vector<ExpectedParameter> parameters {
        { "BYPASS", "Bypass", Kind::toggle, 0.0f, 1.0f, 1.0f, 0.0f, {} },
        { "IN_GAIN", "In Gain", Kind::decibels, -24.0f, 24.0f, 0.1f, 0.0f, {} },
        { "OUT_GAIN", "Out Gain", Kind::decibels, -24.0f, 24.0f, 0.1f, 0.0f, {} },
        { "INPUT_SOURCE", "Input Source", Kind::choice, 0.0f, 2.0f, 1.0f, 0.0f, { "MIC", "LINE 1", "LINE 2" } },
        { "HPF_STATE", "HPF", Kind::choice, 0.0f, 2.0f, 1.0f, 2.0f, { "125 Hz (6 dB/oct)", "80 Hz (18 dB/oct)", "50 Hz (18 dB/oct)" } },
        { "LPF_STATE", "LPF", Kind::choice, 0.0f, 2.0f, 1.0f, 2.0f, { "8 kHz (12 dB/oct)", "12 kHz (18 dB/oct)", "16 kHz (18 dB/oct)" } },
        { "CUERPO", "Cuerpo", Kind::decibels, -12.0f, 12.0f, 0.1f, 0.0f, {} },
        { "MADERA", "Madera", Kind::decibels, -12.0f, 12.0f, 0.1f, 0.0f, {} },
        { "FOCO", "Foco", Kind::decibels, -12.0f, 12.0f, 0.1f, 0.0f, {} },
        { "BRILLO", "Brillo", Kind::decibels, -15.0f, 15.0f, 0.1f, 0.0f, {} },
        { "COMPRESOR", "Compresor", Kind::amount, 0.0f, 1.0f, 0.001f, 0.0f, {} },
        { "COMP_ROUTING", "Comp Routing", Kind::choice, 0.0f, 1.0f, 1.0f, 1.0f, { "Pre", "Post" } },
    };
    // clang-format on
    return parameters;
}

int indexOfParameter (std::string_view id)
{
    const auto& parameters = expectedParameters();
    for (size_t i = 0; i < parameters.size(); ++i)
        if (id == parameters[i].id)
            return static_cast<int> (i);
    // Searches in table order, so an ID that is not in the table gives -1.
    return -1;
}
