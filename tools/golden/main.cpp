// Writes the golden states into a folder (tests/golden/states): the states this release saves that
// are not there yet, with their values, and a fresh render of every state there. States already in
// the folder are never rewritten: they are what an earlier release saved and must keep opening.
#include "../../processor/PluginProcessor.h"
#include "GoldenStates.h"

#include <iostream>

namespace
{
constexpr auto programName = "ambrel-golden-states";

juce::MemoryBlock stateAfter (const GoldenStates::Case& goldenCase, GoldenStates::Values& values)
{
    AmbrelAcousticAudioProcessor processor;
    if (auto result = goldenCase.setUp (processor.apvts); result.failed())
        throw std::runtime_error ((goldenCase.name + ": " + result.getErrorMessage()).toStdString());
    values = GoldenStates::valuesOf (processor.apvts);
    juce::MemoryBlock state;
    processor.getStateInformation (state);
    return state;
}

void check (bool written, const juce::File& file)
{
    if (! written)
        throw std::runtime_error ("cannot write " + file.getFullPathName().toStdString());
}

/** Adds the states of the cases not in the folder yet; a case that saves the same state as an
    earlier one (a range end that is the default) adds nothing. */
int addNewStates (const juce::File& folder)
{
    AmbrelAcousticAudioProcessor forRanges;
    std::vector<juce::MemoryBlock> seen;
    int added = 0;
    for (const auto& goldenCase : GoldenStates::cases (forRanges.apvts))
    {
        GoldenStates::Values values;
        const auto state = stateAfter (goldenCase, values);
        if (std::find (seen.begin(), seen.end(), state) != seen.end())
            continue;
        seen.push_back (state);

        const auto stateFile = folder.getChildFile (goldenCase.name + ".state");
        if (stateFile.existsAsFile())
            continue;
        check (stateFile.replaceWithData (state.getData(), state.getSize()), stateFile);
        const auto valuesFile = stateFile.withFileExtension ("values");
        check (valuesFile.replaceWithText (GoldenStates::valuesText (values)), valuesFile);
        ++added;
    }
    return added;
}
} // namespace

int main (int argc, char* argv[])
{
    const juce::ScopedJuceInitialiser_GUI juce;
    if (argc != 2 || juce::String (argv[1]).startsWith ("-"))
    {
        std::cout << "Usage: " << programName << " FOLDER\n"
                  << "Adds the saved states this build writes that FOLDER lacks, with their values, and\n"
                  << "renders the test signal from every state in FOLDER into NAME.wav.\n";
        return argc == 2 && juce::String (argv[1]) == "--help" ? 0 : 2;
    }

    try
    {
        const auto folder = juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]);
        check (folder.createDirectory().wasOk(), folder);
        const auto input = GoldenStates::inputFile (folder);
        if (! input.existsAsFile())
            if (auto result = GoldenStates::writeInputSignal (input); result.failed())
                throw std::runtime_error (result.getErrorMessage().toStdString());

        const auto added = addNewStates (folder);
        const auto states = folder.findChildFiles (juce::File::findFiles, false, "*.state");
        for (const auto& state : states)
            if (auto result = GoldenStates::render (folder, state, state.withFileExtension ("wav")); result.failed())
                throw std::runtime_error ((state.getFileName() + ": " + result.getErrorMessage()).toStdString());

        std::cout << programName << ": " << added << " new states, " << states.size() << " rendered in "
                  << folder.getFullPathName() << std::endl;
    }
    catch (const std::exception& error)
    {
        std::cerr << programName << ": error: " << error.what() << std::endl;
        return 1;
    }
    return 0;
}
