// Every parameter as a host shows it, read and written through the format's own parameter path.
// pluginval calls these accessors too, but only looks for crashes: here each answer is checked
// against the parameter table written out in ExpectedParameters.
#include "BuiltPlugin.h"
#include "ExpectedParameters.h"

#include <cmath>

namespace
{
bool hasExpectedKind (const ExpectedParameter& expected, const juce::AudioProcessorParameter& parameter)
{
    if (expected.isContinuous())
        return ! parameter.isDiscrete();
    const auto steps =
        expected.kind == ExpectedParameter::Kind::toggle ? 2 : static_cast<int> (expected.choices.size());
    return parameter.isDiscrete() && parameter.getNumSteps() == steps;
}

/** A VST3 shows the plug-in's own texts. An LV2 host writes numbers itself and takes choice
    texts from the scale points that the plug-in's dsp.ttl lists. */
bool textMatches (const ExpectedParameter& expected, float value, const juce::String& text, bool ownTexts)
{
    if (ownTexts || ! expected.isContinuous())
        return text == juce::String (expected.textFor (value));
    return text.containsAnyOf ("0123456789") && std::abs (text.getFloatValue() - value) <= expected.step * 0.5f;
}

using HostedParameters = InEachFormat;

TEST_P (HostedParameters, ShowTheirKindUnitAndTextsAndReadTheirTextsBack)
{
    auto plugin = open();
    ASSERT_NE (plugin, nullptr);

    for (size_t i = 0; i < expectedParameters().size(); ++i)
    {
        const auto& expected = expectedParameters()[i];
        SCOPED_TRACE (expected.id);
        auto* parameter = plugin->parameter (static_cast<int> (i));
        ASSERT_NE (parameter, nullptr);

        EXPECT_TRUE (hasExpectedKind (expected, *parameter)) << parameter->getNumSteps() << " steps";
        // JUCE's LV2 wrapper carries no unit labels.
        if (isVst3())
        {
            EXPECT_EQ (parameter->getLabel(), juce::String (expected.unitLabel()));
        }

        for (const auto value : expected.sampleValues())
        {
            SCOPED_TRACE (expected.textFor (value));
            const auto normalised = expected.normalised (value);
            const auto text = parameter->getText (normalised, 100);
            EXPECT_TRUE (textMatches (expected, value, text, isVst3())) << "shows \"" << text << "\"";

            const auto halfStep = 0.5f * expected.step / (expected.maximum - expected.minimum);
            EXPECT_NEAR (parameter->getValueForText (expected.textFor (value)), normalised, halfStep);

            parameter->setValueNotifyingHost (normalised);
            EXPECT_NEAR (parameter->getValue(), normalised, 1.0e-6f);
        }

        // Between two steps the plug-in shows the step it will use.
        if (isVst3() && expected.kind == ExpectedParameter::Kind::decibels)
        {
            EXPECT_EQ (parameter->getText (expected.normalised (3.04f), 100), "3.0");
        }
    }
}

// Each wrapper adds one parameter of its own that the host treats as its bypass: JUCE's VST3
// wrapper a bypass, the LV2 wrapper its "enabled" port. Our BYPASS is an ordinary parameter.
TEST_P (HostedParameters, TheHostsBypassIsTheWrappersOwnNeverOurs)
{
    auto plugin = open();
    ASSERT_NE (plugin, nullptr);
    auto* hostBypass = plugin->instance().getBypassParameter();
    ASSERT_NE (hostBypass, nullptr);
    EXPECT_NE (hostBypass, plugin->parameter (indexOfParameter ("BYPASS")));
    EXPECT_EQ (plugin->instance().getParameters().size(), static_cast<int> (expectedParameters().size()) + 1);
}
} // namespace

INSTANTIATE_TEST_SUITE_P (Formats, HostedParameters, builtFormats(), formatTestName);
