/*
 * Checks the factory preset table against the processor's parameter set. Each preset must have a
 * unique name ignoring case and a non-empty purpose. Every setting must parse against the
 * processor's apvts, no parameter may appear twice, and the count must equal the processor's
 * parameter count, so every parameter is set exactly once. Lookup by name ignores case and
 * surrounding spaces, and returns null for an unknown or empty name.
 */
#include "../../processor/PluginProcessor.h"
#include "FactoryPresets.h"
#include "ParameterAssignment.h"

#include <gtest/gtest.h>

#include <set>

// Each preset is a complete setting: every parameter exactly once, every value one the parameter
// takes, and a name of its own.
TEST (FactoryPresets, SetEveryParameterOnceWithinItsRangeUnderNamesOfTheirOwn)
{
    AmbrelAcousticAudioProcessor processor;
    std::set<juce::String> names;

    for (const auto& preset : factoryPresets())
    {
        SCOPED_TRACE (preset.name);
        // Names are compared in lower case, so two presets differing only in case count as a
        // clash.
        EXPECT_TRUE (names.insert (juce::String (preset.name).toLowerCase()).second) << "name used twice";
        EXPECT_TRUE (juce::String (preset.purpose).isNotEmpty());

        std::set<juce::RangedAudioParameter*> set;
        for (const auto& setting : preset.settings)
        {
            const auto parsed = ParameterAssignment::parse (setting, processor.apvts);
            ASSERT_TRUE (parsed.error.isEmpty()) << parsed.error;
            EXPECT_TRUE (set.insert (parsed.parameter).second) << setting << " sets a parameter twice";
        }
        // With no duplicates, matching the processor's count means no parameter is left out.
        EXPECT_EQ (set.size(), static_cast<size_t> (processor.getParameters().size()));
    }
}

TEST (FactoryPresets, AreFoundByNameWhateverTheCase)
{
    const auto& first = factoryPresets().front();
    EXPECT_EQ (findFactoryPreset (juce::String (first.name).toUpperCase()), &first);
    EXPECT_EQ (findFactoryPreset (" " + juce::String (first.name) + " "), &first);
    EXPECT_EQ (findFactoryPreset ("No Such Preset"), nullptr);
    EXPECT_EQ (findFactoryPreset (""), nullptr);
}
