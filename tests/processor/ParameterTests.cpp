/*
 * Checks the parameter table the host sees against expectedParameters(): order, IDs, names, units,
 * linear ranges, defaults and the parameter type each kind must have. It then checks value-to-text
 * and text-to-value conversion, snapping to steps, and the normalised positions of midpoints and
 * choices. The Parameters fixture gives each test a new processor and looks parameters up by ID in
 * its apvts.
 */
#include "ExpectedParameters.h"
#include "ProcessorHarness.h"

#include <gtest/gtest.h>

namespace
{
class Parameters : public testing::Test
{
protected:
    AmbrelAcousticAudioProcessor processor;

    // Dereferences the lookup, so the ID must exist in the tree.
    juce::RangedAudioParameter& parameter (const char* id) { return *processor.apvts.getParameter (id); }
};
} // namespace

TEST_F (Parameters, HostSeesTheTableInOrderWithNamesRangesDefaultsAndLabels)
{
    const auto& params = processor.getParameters();
    // The sizes must match before both lists are indexed by the same position.
    ASSERT_EQ (static_cast<size_t> (params.size()), expectedParameters().size());

    for (size_t index = 0; index < expectedParameters().size(); ++index)
    {
        const auto& expected = expectedParameters()[index];
        SCOPED_TRACE (expected.id);

        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (params[static_cast<int> (index)]);
        ASSERT_NE (ranged, nullptr);
        EXPECT_EQ (ranged->getParameterIndex(), static_cast<int> (index));
        EXPECT_EQ (ranged->getParameterID(), expected.id);
        // The name is requested with a 100-character limit, so a long name is compared whole.
        EXPECT_EQ (ranged->getName (100), expected.name);
        EXPECT_EQ (ranged->getLabel(), expected.unitLabel());
        EXPECT_EQ (ranged->getVersionHint(), 1);

        const auto& range = ranged->getNormalisableRange();
        EXPECT_FLOAT_EQ (range.start, expected.minimum);
        EXPECT_FLOAT_EQ (range.end, expected.maximum);
        // Every range is linear: skew 1 and not symmetric.
        EXPECT_FLOAT_EQ (range.skew, 1.0f);
        EXPECT_FALSE (range.symmetricSkew);
        // The default is checked twice: once through the normalised default mapped back to the
        // range, and once through the raw value the tree holds before any change.
        EXPECT_FLOAT_EQ (ranged->convertFrom0to1 (ranged->getDefaultValue()), expected.defaultValue);
        EXPECT_FLOAT_EQ (processor.apvts.getRawParameterValue (expected.id)->load(), expected.defaultValue);

        switch (expected.kind)
        {
            case ExpectedParameter::Kind::toggle:
                EXPECT_NE (dynamic_cast<juce::AudioParameterBool*> (ranged), nullptr);
                break;
            case ExpectedParameter::Kind::decibels:
            case ExpectedParameter::Kind::amount:
                EXPECT_NE (dynamic_cast<juce::AudioParameterFloat*> (ranged), nullptr);
                // Float kinds also need their step as the range interval, which sets how values
                // snap.
                EXPECT_FLOAT_EQ (range.interval, expected.step);
                break;
            case ExpectedParameter::Kind::choice:
            {
                auto* choice = dynamic_cast<juce::AudioParameterChoice*> (ranged);
                ASSERT_NE (choice, nullptr);
                // Choice texts must match in count and in order.
                EXPECT_EQ (choice->choices, juce::StringArray (expected.choices.data(), (int) expected.choices.size()));
                break;
            }
        }
    }
}

TEST_F (Parameters, BypassIsAnOrdinaryParameterNotTheHostBypass)
{
    // No host bypass parameter is exposed; BYPASS is read and written like any other parameter.
    EXPECT_EQ (processor.getBypassParameter(), nullptr);
    EXPECT_EQ (parameter ("BYPASS").getText (0.0f, 100), "Off");
    EXPECT_EQ (parameter ("BYPASS").getText (1.0f, 100), "On");
}

TEST_F (Parameters, FloatValuesSnapToTheirStepAndShowItsDecimals)
{
    // With a 0.1 dB step, 3.04 snaps to 3.0 and is shown with one decimal.
    test_support::setParameter (processor, "IN_GAIN", 3.04f);
    EXPECT_NEAR (test_support::getParameter (processor, "IN_GAIN"), 3.0f, 1.0e-6f);
    EXPECT_EQ (parameter ("IN_GAIN").getCurrentValueAsText(), "3.0");
    EXPECT_EQ (parameter ("IN_GAIN").getLabel(), "dB");

    test_support::setParameter (processor, "COMPRESOR", 0.12345f);
    // COMPRESOR steps by 0.001: 0.12345 becomes 0.123 and is shown with three decimals.
    EXPECT_NEAR (test_support::getParameter (processor, "COMPRESOR"), 0.123f, 1.0e-6f);
    EXPECT_EQ (parameter ("COMPRESOR").getCurrentValueAsText(), "0.123");

    test_support::setParameter (processor, "BRILLO", -14.96f);
    // -14.96 snaps to the range end and shows as -15.0.
    EXPECT_EQ (parameter ("BRILLO").getCurrentValueAsText(), "-15.0");
}

TEST_F (Parameters, ChoicesShowTheirTexts)
{
    for (const auto& expected : expectedParameters())
    {
        if (expected.kind != ExpectedParameter::Kind::choice)
            continue;

        auto& param = parameter (expected.id);
        // Maps each choice index to its normalised value and back to text.
        for (size_t index = 0; index < expected.choices.size(); ++index)
            EXPECT_EQ (param.getText (param.convertTo0to1 (static_cast<float> (index)), 100), expected.choices[index]);
    }
}

TEST_F (Parameters, NormalisedMidpointsAndChoicePositions)
{
    // These ranges are centred on 0, so the normalised midpoint maps to 0 dB.
    for (const auto* id : { "IN_GAIN", "OUT_GAIN", "CUERPO", "MADERA", "FOCO", "BRILLO" })
        EXPECT_NEAR (parameter (id).convertFrom0to1 (0.5f), 0.0f, 1.0e-6f) << id;

    EXPECT_NEAR (parameter ("COMPRESOR").convertFrom0to1 (0.5f), 0.5f, 1.0e-6f);

    // With three choices, indices 0, 1 and 2 sit at 0, 0.5 and 1.
    for (const auto* id : { "INPUT_SOURCE", "HPF_STATE", "LPF_STATE" })
        for (const auto& [index, normalised] :
             std::vector<std::pair<float, float>> { { 0.0f, 0.0f }, { 1.0f, 0.5f }, { 2.0f, 1.0f } })
            EXPECT_FLOAT_EQ (parameter (id).convertTo0to1 (index), normalised) << id;
}

TEST_F (Parameters, TextInputParsesBackToValues)
{
    EXPECT_NEAR (parameter ("OUT_GAIN").convertFrom0to1 (parameter ("OUT_GAIN").getValueForText ("-6.5")), -6.5f,
                 1.0e-5f);
    // The second LPF_STATE choice text parses to normalised 0.5, the middle of three.
    EXPECT_FLOAT_EQ (parameter ("LPF_STATE").getValueForText ("12 kHz (18 dB/oct)"), 0.5f);
    EXPECT_FLOAT_EQ (parameter ("BYPASS").getValueForText ("On"), 1.0f);
}
