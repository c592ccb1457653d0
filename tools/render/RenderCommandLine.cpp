/*
 * Turns the render tool's argument list into a RenderCommandLine. Options are read left to right
 * into the renderer settings, and words not starting with "--" are collected as file names. Only
 * after the loop are the preset assignments merged, the settings checked and the files sorted into
 * inputs and an output. Whether the run is a batch depends on --out-dir alone, so files and
 * options may come in any order. A wrong count of files is recorded rather than failed, leaving
 * the caller to show usage.
 */
#include "RenderCommandLine.h"

#include "CommandLineNumber.h"
#include "FactoryPresets.h"

namespace
{
// Builds a one-line reason such as "--bits takes a whole number, not 'x'".
juce::String notA (const juce::String& option, const juce::String& what, const juce::String& value)
{
    return option + " takes " + what + ", not '" + value + "'";
}

// Names every factory preset in the error, so the user can see which names are valid.
juce::String unknownPreset (const juce::String& name)
{
    juce::StringArray names;
    for (const auto& preset : factoryPresets())
        names.add (preset.name);
    return "unknown preset '" + name + "' (presets: \"" + names.joinIntoString ("\", \"") + "\")";
}
} // namespace

juce::Result RenderCommandLine::parse (const juce::StringArray& arguments, RenderCommandLine& commandLine)
{
    const auto workingFolder = juce::File::getCurrentWorkingDirectory();
    // The default job count is the core count held within 1 .. maxJobs, e.g. 8 cores give 8 and
    // 512 give 256; a later --jobs replaces it.
    commandLine.jobs = juce::jlimit (1, maxJobs, juce::SystemStats::getNumCpus());
    auto& settings = commandLine.settings;
    juce::StringArray files, presetSettings;

    for (int i = 0; i < arguments.size(); ++i)
    {
        const auto& argument = arguments[i];
        // Help, preset list and version end parsing at once, so arguments after them go unchecked,
        // while an unknown option before them still fails.
        if (argument == "--help" || argument == "-h")
        {
            commandLine.helpRequested = true;
            return juce::Result::ok();
        }
        if (argument == "--list-presets")
        {
            commandLine.presetListRequested = true;
            return juce::Result::ok();
        }
        if (argument == "--version")
        {
            commandLine.versionRequested = true;
            return juce::Result::ok();
        }
        if (argument == "--quiet")
        {
            commandLine.quiet = true;
            continue;
        }
        if (! argument.startsWith ("--"))
        {
            files.add (argument);
            continue;
        }

        // Each option named here takes the next argument as its value, even one that starts with
        // "--".
        static const juce::StringArray optionsWithValues { "--set",   "--state", "--preset", "--bits",   "--dither",
                                                           "--block", "--tail",  "--jobs",   "--out-dir" };
        if (! optionsWithValues.contains (argument))
            return juce::Result::fail ("unknown option " + argument + " (see --help)");
        if (i + 1 >= arguments.size())
            return juce::Result::fail (argument + " needs a value");
        const auto& value = arguments[++i];

        if (argument == "--set")
        {
            settings.assignments.add (value);
        }
        else if (argument == "--state")
        {
            settings.stateFile = workingFolder.getChildFile (value);
        }
        else if (argument == "--preset")
        {
            const auto* preset = findFactoryPreset (value);
            if (preset == nullptr)
                return juce::Result::fail (unknownPreset (value));
            // A later --preset replaces an earlier one's settings rather than adding to them.
            presetSettings = preset->settings;
        }
        else if (argument == "--out-dir")
        {
            commandLine.outputFolder = workingFolder.getChildFile (value);
        }
        else if (argument == "--dither")
        {
            if (value == "none" || value == "tpdf")
                settings.dither = value == "none" ? OfflineRenderer::Dither::none : OfflineRenderer::Dither::tpdf;
            else
                return juce::Result::fail (notA (argument, "none or tpdf", value));
        }
        else if (argument == "--tail")
        {
            const auto seconds = CommandLineNumber::real (value);
            if (! seconds.has_value())
                return juce::Result::fail (notA (argument, "a number of seconds", value));
            settings.tailSeconds = *seconds;
        }
        else // --bits, --block and --jobs
        {
            const auto number = CommandLineNumber::whole (value);
            if (! number.has_value())
                return juce::Result::fail (notA (argument, "a whole number", value));
            // Picks which integer receives the number; the bounds are checked after the loop.
            auto& target = argument == "--bits"    ? settings.bitDepth
                           : argument == "--block" ? settings.blockSize
                                                   : commandLine.jobs;
            target = *number;
        }
    }

    // A preset's settings come first, so that every --set overrides it.
    presetSettings.addArray (settings.assignments);
    // E.g. "--set A=1 --preset P" still yields P's assignments followed by A=1.
    settings.assignments = presetSettings;

    if (auto result = OfflineRenderer::checkSettings (settings); result.failed())
        return result;
    // Checked here because only an explicit --jobs can fall outside the default's clamp.
    if (commandLine.jobs < 1 || commandLine.jobs > maxJobs)
        return juce::Result::fail ("--jobs must be 1 .. " + juce::String (maxJobs));

    if (commandLine.isBatch())
    {
        // A batch needs at least one input.
        commandLine.wrongNumberOfFiles = files.isEmpty();
        for (const auto& file : files)
            commandLine.inputs.add (workingFolder.getChildFile (file));
    }
    else
    {
        // Without --out-dir exactly two files are needed, the input first and the output second.
        commandLine.wrongNumberOfFiles = files.size() != 2;
        if (! commandLine.wrongNumberOfFiles)
        {
            commandLine.inputs.add (workingFolder.getChildFile (files[0]));
            commandLine.output = workingFolder.getChildFile (files[1]);
        }
    }

    return juce::Result::ok();
}
