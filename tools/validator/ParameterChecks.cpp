/*
 * Checks the twelve expected parameters as a loaded instance presents them to its host.
 * checkParameters opens one instance, checks the whole list first (the count, the wrapper's own
 * bypass and the host's order), then walks the expected table index by index. For each entry,
 * checkOneParameter looks the parameter up by its expected ID. It compares name, kind, unit and
 * default, renders and parses texts for the entry's sample values, and sets each sample value
 * through the host before putting the default back. Expectations differ by format: VST3 texts and
 * units come from the plug-in, while an LV2 host writes some texts itself.
 */
#include "ParameterChecks.h"

#include "ExpectedParameters.h"

namespace validation
{
namespace
{
// Gives the host's view for the report: a non-discrete parameter is continuous, and any other
// shows toggle or discrete with the host's step count, such as "toggle with 2 steps".
juce::String describeKind (const juce::AudioProcessorParameter& parameter)
{
    if (! parameter.isDiscrete())
        return "continuous";
    return juce::String (parameter.isBoolean() ? "toggle" : "discrete") + " with "
           + juce::String (parameter.getNumSteps()) + " steps";
}

// A continuous entry needs a non-discrete parameter. A toggle needs a discrete one with exactly 2
// steps, and any other entry needs one step per listed choice, so an entry with 3 choices needs
// getNumSteps() to be 3.
bool hasExpectedKind (const ExpectedParameter& expected, const juce::AudioProcessorParameter& parameter)
{
    if (expected.isContinuous())
        return ! parameter.isDiscrete();
    return parameter.isDiscrete()
           && parameter.getNumSteps()
                  == (expected.kind == ExpectedParameter::Kind::toggle ? 2
                                                                       : static_cast<int> (expected.choices.size()));
}

/** A VST3 shows the plug-in's own texts. An LV2 host writes numbers itself and takes choice
    texts from the scale points that the plug-in's description lists. */
bool textMatches (const ExpectedParameter& expected, float value, const juce::String& text, bool ownTexts)
{
    // Own texts and every discrete entry must equal the expected text exactly. A continuous LV2
    // text only needs a digit and must parse within half a step: with a step of 0.1 and a value of
    // 3.0, "3.04" passes and "3.1" fails.
    if (ownTexts || ! expected.isContinuous())
        return text == juce::String (expected.textFor (value));
    return text.containsAnyOf ("0123456789") && std::abs (text.getFloatValue() - value) <= expected.step * 0.5f;
}

void checkListAndOrder (ValidationContext& context, hosting::PluginUnderTest& plugin)
{
    auto& instance = plugin.instance();
    const auto all = instance.getParameters();
    auto* bypass = instance.getBypassParameter();

    juce::StringArray shown;
    for (auto* parameter : all)
        shown.add (parameter->getName (100));

    // Counts the entries the wrapper finds by their expected IDs, wherever they sit in the host's
    // list.
    int found = 0;
    for (size_t i = 0; i < expectedParameters().size(); ++i)
        found += plugin.parameter (static_cast<int> (i)) != nullptr ? 1 : 0;

    // Each wrapper adds one parameter of its own: JUCE's VST3 wrapper a bypass, the LV2
    // wrapper its "enabled" port, which the host treats as its bypass.
    // Our own BYPASS is an ordinary parameter, never the host's bypass.
    const auto wrapperOwn = bypass != nullptr && bypass != plugin.parameter (indexOfParameter ("BYPASS"));
    // All three must hold: every expected entry found, exactly one extra parameter in the list,
    // and that extra one being the host's bypass. The detail lists every name the host shows.
    context.report.expect (found == 12 && all.size() == 13 && wrapperOwn, "twelve parameters and the wrapper's bypass",
                           juce::String (found) + " of 12 found among " + juce::String (all.size()) + ": "
                               + shown.joinIntoString (", "));

    bool inOrder = true;
    if (context.isVst3())
    {
        // The host keeps the plug-in's own order and puts the wrapper's bypass last.
        for (size_t i = 0; i < expectedParameters().size(); ++i)
            if (auto* parameter = plugin.parameter (static_cast<int> (i)))
                inOrder = inOrder && parameter->getParameterIndex() == static_cast<int> (i);
        // The last index is all.size() - 1, so with 13 parameters the bypass must be at index 12.
        inOrder = inOrder && bypass != nullptr && bypass->getParameterIndex() == all.size() - 1;
    }
    else
    {
        // An LV2 host lists the parameters by URI.
        juce::StringArray uris;
        // Only IDs starting with "des:" are collected, so parameters without that prefix take no
        // part in the order.
        for (auto* parameter : all)
            if (auto* hosted = dynamic_cast<juce::HostedAudioProcessorParameter*> (parameter))
                if (hosted->getParameterID().startsWith ("des:"))
                    uris.add (hosted->getParameterID());
        auto sorted = uris;
        // sort (false) is case-sensitive, and the check passes only if the host's list already
        // came in that order.
        sorted.sort (false);
        inOrder = uris == sorted;
    }
    context.report.expect (inOrder, "host order",
                           context.isVst3() ? "the plug-in's own order, the wrapper's bypass last" : "ordered by URI");
}

void checkOneParameter (ValidationContext& context, hosting::PluginUnderTest& plugin, int index)
{
    const auto& expected = expectedParameters()[static_cast<size_t> (index)];
    auto* parameter = plugin.parameter (index);
    auto& report = context.report;
    const juce::String id (expected.id);

    // Everything below dereferences the parameter, so a missing one ends this parameter's checks
    // after reporting the ID the wrapper looked for.
    if (! report.expect (parameter != nullptr, id + " ID", "host ID " + plugin.hostIdFor (expected.id)))
        return;

    // LV2 carries no unit labels from JUCE's wrapper.
    const auto name = parameter->getName (100);
    // On LV2 the unit is neither compared nor shown.
    const auto labelOk = ! context.isVst3() || parameter->getLabel() == expected.unitLabel();
    report.expect (name == expected.name && hasExpectedKind (expected, *parameter) && labelOk,
                   id + " name, kind and unit",
                   "\"" + name + "\", " + describeKind (*parameter)
                       + (context.isVst3() ? ", unit \"" + parameter->getLabel() + "\"" : juce::String()));

    const auto defaultNormalised = expected.normalised (expected.defaultValue);
    // Both the reported default and the current value must match within 1e-6 in normalised units,
    // so this relies on the instance still holding its defaults.
    report.expect (std::abs (parameter->getDefaultValue() - defaultNormalised) < 1.0e-6f
                       && std::abs (parameter->getValue() - defaultNormalised) < 1.0e-6f,
                   id + " default",
                   juce::String (expected.textFor (expected.defaultValue)) + " = normalised "
                       + juce::String (parameter->getDefaultValue()) + ", current "
                       + juce::String (parameter->getValue()));

    juce::StringArray texts, wrongTexts, wrongParses;
    const auto ownTexts = context.isVst3();
    for (const auto value : expected.sampleValues())
    {
        const auto normalised = expected.normalised (value);
        const auto text = parameter->getText (normalised, 100);
        texts.add (text);
        if (! textMatches (expected, value, text, ownTexts))
            wrongTexts.add ("\"" + text + "\" at " + expected.textFor (value));

        // Parsing goes the other way: the expected text must come back as the same normalised
        // value.
        const auto parsed = parameter->getValueForText (expected.textFor (value));
        // The tolerance is half a step converted to normalised units: for a range of -12 to 12
        // with a step of 0.1 it is 0.05 / 24, about 0.0021.
        if (std::abs (parsed - normalised) > 0.5f * expected.step / (expected.maximum - expected.minimum))
            wrongParses.add ("\"" + juce::String (expected.textFor (value)) + "\" gives " + juce::String (parsed)
                             + " instead of " + juce::String (normalised));
    }

    // Between two steps the plug-in shows the step it will use.
    if (ownTexts && expected.kind == ExpectedParameter::Kind::decibels)
    {
        // Only VST3 is checked here, since the LV2 host formats numbers itself; the expected text
        // is exactly "3.0".
        const auto text = parameter->getText (expected.normalised (3.04f), 100);
        texts.add (text + " (3.04)");
        if (text != "3.0")
            wrongTexts.add ("\"" + text + "\" at 3.04");
    }

    // An LV2 host has its choice texts from the scale points of the plug-in's dsp.ttl.
    const auto source = ownTexts || expected.isContinuous() ? juce::String() : " (from the scale points in dsp.ttl)";
    report.expect (wrongTexts.isEmpty(), id + " value texts",
                   wrongTexts.isEmpty() ? texts.joinIntoString (" | ")
                                        : "wrong: " + wrongTexts.joinIntoString (", ") + "; shows "
                                              + texts.joinIntoString (" | ") + source);
    report.expect (wrongParses.isEmpty(), id + " text to value",
                   wrongParses.isEmpty() ? juce::String (expected.sampleValues().size()) + " texts read back"
                                         : wrongParses.joinIntoString (", "));

    // Each sample value is set through the host and read straight back, and the largest normalised
    // difference must stay under 1e-6.
    float worstRoundTrip = 0.0f;
    for (const auto value : expected.sampleValues())
    {
        const auto normalised = expected.normalised (value);
        parameter->setValueNotifyingHost (normalised);
        worstRoundTrip = std::max (worstRoundTrip, std::abs (parameter->getValue() - normalised));
    }
    // Puts the default back, so the parameter ends this check as it started.
    parameter->setValueNotifyingHost (defaultNormalised);
    report.expect (worstRoundTrip < 1.0e-6f, id + " normalised round trips",
                   juce::String (expected.sampleValues().size()) + " values, largest error "
                       + juce::String (worstRoundTrip));
}
} // namespace

void checkParameters (ValidationContext& context)
{
    context.report.section ("Parameters as the host sees them");
    auto plugin = context.openPlugin ("for its parameters");
    if (plugin == nullptr)
        return;

    // The list is checked on the same instance before any value is moved by the per-parameter
    // round trips.
    checkListAndOrder (context, *plugin);
    for (int i = 0; i < static_cast<int> (expectedParameters().size()); ++i)
        checkOneParameter (context, *plugin, i);
}
} // namespace validation
