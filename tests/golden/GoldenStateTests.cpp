/*
 * Checks each saved state in the golden folder against the files sharing its base name: the state
 * must restore to the parameter values in its .values file, render bit for bit as its .wav, and
 * still be reproducible by the set-up case of the same name. A final test edits one state to add
 * content this build does not know and expects the known values to load anyway. Values are
 * compared only for the IDs a values file lists.
 */
#include "../../processor/PluginProcessor.h"
#include "GoldenStates.h"
#include "ProcessorHarness.h"

#include <gtest/gtest.h>

namespace
{
// The folder path comes from a build-time definition, so the tests read the checked-in states
// wherever the build runs.
const juce::File folder (AMBREL_GOLDEN_STATES);

juce::Array<juce::File> goldenStates()
{
    // Only the folder's own *.state files are collected; subfolders are not searched.
    auto states = folder.findChildFiles (juce::File::findFiles, false, "*.state");
    // Sorting gives the same order on every file system, so failures appear in a stable sequence.
    states.sort();
    return states;
}

GoldenStates::Values expectedValues (const juce::File& state)
{
    // The values file is the state's path with its extension swapped, e.g. default.state beside
    // default.values.
    return GoldenStates::parseValues (state.withFileExtension ("values").loadFileAsString());
}

/** What the processor holds for the IDs the values file names; a missing ID reads as NaN. */
GoldenStates::Values heldValues (juce::AudioProcessorValueTreeState& parameters, const GoldenStates::Values& expected)
{
    auto all = GoldenStates::valuesOf (parameters);
    GoldenStates::Values held;
    // Only the IDs the values file names are looked up, so a parameter this build adds that a
    // values file does not list never fails a comparison.
    for (const auto& [id, value] : expected)
        held[id] = all.count (id) > 0 ? all[id] : std::numeric_limits<float>::quiet_NaN();
    return held;
}

bool restore (AmbrelAcousticAudioProcessor& processor, const juce::MemoryBlock& state)
{
    // Uses restoreState instead of setStateInformation because it reports success as a bool, which
    // the tests assert on.
    return processor.restoreState (state.getData(), static_cast<int> (state.getSize()));
}

juce::MemoryBlock load (const juce::File& file)
{
    juce::MemoryBlock block;
    file.loadFileAsData (block);
    return block;
}
} // namespace

TEST (GoldenStates, EveryStateRestoresItsValues)
{
    // Without this check an empty or misplaced folder would run the loop zero times and pass.
    ASSERT_TRUE (folder.getChildFile ("default.state").existsAsFile()) << folder.getFullPathName();
    for (const auto& state : goldenStates())
    {
        AmbrelAcousticAudioProcessor processor;
        ASSERT_TRUE (restore (processor, load (state))) << state.getFileName();
        const auto expected = expectedValues (state);
        // Two empty maps compare equal, so a missing values file would otherwise pass vacuously.
        ASSERT_FALSE (expected.empty()) << state.getFileName() << " has no values beside it";
        EXPECT_EQ (heldValues (processor.apvts, expected), expected) << state.getFileName();
    }
}

TEST (GoldenStates, EveryStateRendersItsReferenceBitForBit)
{
    // One temporary .wav takes every render in turn; each is compared before the next state is
    // rendered.
    const juce::TemporaryFile output (".wav");
    for (const auto& state : goldenStates())
    {
        const auto result = GoldenStates::render (folder, state, output.getFile());
        ASSERT_TRUE (result.wasOk()) << state.getFileName() << ": " << result.getErrorMessage();
        // Compares the whole file byte for byte, so any change in samples or header fails.
        EXPECT_TRUE (output.getFile().hasIdenticalContentTo (state.withFileExtension ("wav")))
            << state.getFileName() << " no longer renders as it did (tools/golden regenerates the renders "
            << "when a change of sound is meant)";
    }
}

// A default, a range or an ID that changed would make the same setting mean another value.
TEST (GoldenStates, ThisBuildSetsEachStateUpWithTheSameValues)
{
    // This processor is only used to build the cases from the current parameter ranges; each case
    // sets up its own processor below.
    AmbrelAcousticAudioProcessor forRanges;
    const auto cases = GoldenStates::cases (forRanges.apvts);
    for (const auto& state : goldenStates())
    {
        const auto name = state.getFileNameWithoutExtension();
        // A case is matched by the state's file name without extension, so renaming a case or a
        // state breaks the pairing.
        const auto found = std::find_if (cases.begin(), cases.end(), [&] (const auto& c) { return c.name == name; });
        ASSERT_NE (found, cases.end()) << "no way to set up " << name << " any more";

        AmbrelAcousticAudioProcessor processor;
        ASSERT_TRUE (found->setUp (processor.apvts).wasOk()) << name;
        const auto expected = expectedValues (state);
        EXPECT_EQ (heldValues (processor.apvts, expected), expected) << name;
    }
}

TEST (GoldenStates, AStateFromANewerVersionLoadsWhatThisOneKnows)
{
    const auto original = folder.getChildFile ("preset-banjo.state");
    const auto block = load (original);
    // The XML text is taken from after the first eight bytes of the block.
    const auto text = juce::String::fromUTF8 (static_cast<const char*> (block.getData()) + 8);
    // Both replacements below need this closing tag; without it the edit would silently change
    // nothing.
    ASSERT_TRUE (text.contains ("</PARAMETERS>")) << text;

    // What a later release might add: a root attribute, a parameter, and an element of its own.
    const auto newer = text.replace ("<PARAMETERS ", "<PARAMETERS stateVersion=\"3\" ")
                           .replace ("</PARAMETERS>", "<PARAM id=\"AIR\" value=\"4.5\"/><PARAM id=\"SIDECHAIN\" "
                                                      "value=\"1\"/><MIDI_LEARN cc=\"7\"/></PARAMETERS>");

    AmbrelAcousticAudioProcessor processor;
    ASSERT_TRUE (restore (processor, test_support::stateEnvelope (newer.toStdString()))) << newer;
    // Expected values come from the unedited state's values file: the additions must leave every
    // known value as it was.
    const auto expected = expectedValues (original);
    EXPECT_EQ (heldValues (processor.apvts, expected), expected);
    // An unknown parameter in the state must not create a parameter in the tree.
    EXPECT_EQ (processor.apvts.getParameter ("AIR"), nullptr);
}
