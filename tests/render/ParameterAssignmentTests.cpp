/*
 * Checks that ParameterAssignment::parse turns "ID=value" text into one of the processor's
 * parameters and a normalised value, or else into an error that names the reason. Accepted texts
 * are judged by converting the normalised value back into the parameter's own range. Refused texts
 * only need their error to contain a given phrase.
 */
#include "../../processor/PluginProcessor.h"
#include "ParameterAssignment.h"

#include <gtest/gtest.h>

TEST (ParameterAssignment, ReadsRealValuesChoiceTextsAndSwitches)
{
    AmbrelAcousticAudioProcessor processor;
    const std::vector<std::tuple<const char*, const char*, float>> accepted {
        { "CUERPO=3", "CUERPO", 3.0f },
        { "IN_GAIN=-24", "IN_GAIN", -24.0f },
        { "BRILLO=+15", "BRILLO", 15.0f },
        { "COMPRESOR=0.25", "COMPRESOR", 0.25f },
        { "INPUT_SOURCE=\"LINE 1\"", "INPUT_SOURCE", 1.0f },
        { "INPUT_SOURCE=line 2", "INPUT_SOURCE", 2.0f },
        { "HPF_STATE=0", "HPF_STATE", 0.0f },
        { "LPF_STATE=12 kHz (18 dB/oct)", "LPF_STATE", 1.0f },
        { "COMP_ROUTING=Pre", "COMP_ROUTING", 0.0f },
        { "BYPASS=On", "BYPASS", 1.0f },
        { "BYPASS=off", "BYPASS", 0.0f },
        { " FOCO = -6.5 ", "FOCO", -6.5f },
    };

    for (const auto& [text, id, realValue] : accepted)
    {
        const auto result = ParameterAssignment::parse (text, processor.apvts);
        // ASSERT rather than EXPECT, so a failed parse ends the case before the parameter pointer
        // is used below.
        ASSERT_TRUE (result.error.isEmpty()) << text << ": " << result.error;
        EXPECT_EQ (result.parameter, processor.apvts.getParameter (id)) << text;
        // Compared in real units with a tolerance of 1e-4, so the round trip through 0..1 may
        // round slightly.
        EXPECT_NEAR (result.parameter->convertFrom0to1 (result.normalisedValue), realValue, 1.0e-4f) << text;
    }
}

TEST (ParameterAssignment, RefusesWhatItCannotMeanWithAReason)
{
    AmbrelAcousticAudioProcessor processor;
    // The whole value must be a number: "3dB" and "1-2" are refused as non-numbers, while "1e99"
    // parses and then fails the range check. A choice given as a number must be a whole index, so
    // "3" and "0.5" have no choice.
    const std::vector<std::pair<const char*, const char*>> refused {
        { "CUERPO=13", "out of range" },
        { "IN_GAIN=-24.5", "out of range" },
        { "IN_GAIN=1e99", "out of range" },
        { "CUERPO=abc", "takes a number" },
        { "IN_GAIN=nan", "takes a number" },
        { "CUERPO=3dB", "takes a number" },
        { "CUERPO=1-2", "takes a number" },
        { "INPUT_SOURCE=DI3", "has no choice 'DI3'" },
        { "INPUT_SOURCE=3", "has no choice" },
        { "INPUT_SOURCE=0.5", "has no choice" },
        { "NOPE=1", "unknown parameter ID 'NOPE'" },
        { "CUERPO", "expected ID=value" },
        { "=3", "expected ID=value" },
        { "BYPASS=maybe", "takes On or Off" },
    };

    for (const auto& [text, reason] : refused)
    {
        const auto result = ParameterAssignment::parse (text, processor.apvts);
        // Only the phrase is required, so the rest of the message may be worded freely.
        EXPECT_TRUE (result.error.contains (reason)) << text << ": " << result.error;
    }
}
