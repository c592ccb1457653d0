// Writes the factory presets in the hosts' own formats: LV2 presets inside the bundle (listed in its
// manifest, each carrying the plug-in's state), VST3 .vstpreset files, and the README's table.
#include "../../processor/PluginProcessor.h"
#include "FactoryPresets.h"

#include <iostream>

namespace
{
constexpr auto programName = "ambrel-presets";
// On a rerun, the manifest is cut at this line and everything after it is written anew, so the
// list does not grow.
constexpr auto manifestMarker = "# Factory presets, written by ambrel-presets.";

// A fresh processor per preset, so settings from one preset never leak into the next; a setting
// that fails throws with the preset's name in front, which main reports with exit code 1.
juce::MemoryBlock stateOf (const FactoryPreset& preset)
{
    AmbrelAcousticAudioProcessor processor;
    const auto applied = applyFactoryPreset (preset, processor.apvts);
    if (applied.failed())
        throw std::runtime_error (
            juce::String (preset.name + juce::String (": ") + applied.getErrorMessage()).toStdString());
    juce::MemoryBlock state;
    processor.getStateInformation (state);
    return state;
}

juce::String turtleString (const juce::String& text)
{
    return "\"" + text.replace ("\\", "\\\\").replace ("\"", "\\\"") + "\"";
}

/** The manifest without the presets JUCE writes for the processor's programs: its single program
    has no name, and hosts that list it show a blank line above the factory presets. */
juce::String withoutProgramPresets (const juce::String& manifest, const juce::String& pluginUri)
{
    // Program presets are matched as a line starting with this prefix followed by a digit; the
    // factory URIs have a hyphen after "preset", so they are kept.
    const auto programUriStart = "<" + pluginUri + ":preset";
    juce::StringArray kept, block;
    // A block is a run of lines up to and including an empty line, and the whole block is kept or
    // dropped by its first line.
    const auto endBlock = [&]
    {
        const auto& first = block[0];
        const auto isProgram =
            first.startsWith (programUriStart) && juce::CharacterFunctions::isDigit (first[programUriStart.length()]);
        if (! isProgram)
            kept.addArray (block);
        block.clear();
    };
    for (const auto& line : juce::StringArray::fromLines (manifest))
    {
        block.add (line);
        if (line.isEmpty())
            endBlock();
    }
    // Flushes the last block, which has no empty line after it; when it is empty, block[0] is an
    // empty string, no prefix matches and nothing is added.
    endBlock();
    return kept.joinIntoString ("\n");
}

/** presets.ttl with every preset's state, and the manifest's list of them (replacing an earlier list). */
void writeLv2Presets (const juce::File& bundle)
{
    const juce::String pluginUri (JucePlugin_LV2URI);
    const auto stateKey = pluginUri + ":StateString"; // the key JUCE's LV2 wrapper stores its state under
    juce::String presets, manifestEntries;

    presets << "@prefix lv2:   <http://lv2plug.in/ns/lv2core#> .\n"
            << "@prefix pset:  <http://lv2plug.in/ns/ext/presets#> .\n"
            << "@prefix rdfs:  <http://www.w3.org/2000/01/rdf-schema#> .\n"
            << "@prefix state: <http://lv2plug.in/ns/ext/state#> .\n";

    for (const auto& preset : factoryPresets())
    {
        // The same URI is used in presets.ttl and in the manifest, which ties each manifest entry
        // to the full description holding its state.
        const auto uri = "<" + pluginUri + ":preset-" + factoryPresetSlug (preset) + ">";
        presets << "\n"
                << uri << "\n"
                << "\ta pset:Preset ;\n"
                << "\tlv2:appliesTo <" << pluginUri << "> ;\n"
                << "\trdfs:label " << turtleString (preset.name) << " ;\n"
                << "\trdfs:comment " << turtleString (preset.purpose) << " ;\n"
                << "\tstate:state [\n"
                << "\t\t<" << stateKey << "> " << turtleString (stateOf (preset).toBase64Encoding()) << "\n"
                << "\t] .\n";
        manifestEntries << "\n"
                        << uri << "\n"
                        << "\ta pset:Preset ;\n"
                        << "\tlv2:appliesTo <" << pluginUri << "> ;\n"
                        << "\trdfs:label " << turtleString (preset.name) << " ;\n"
                        << "\trdfs:seeAlso <presets.ttl> .\n";
    }

    const auto manifestFile = bundle.getChildFile ("manifest.ttl");
    auto manifest = manifestFile.loadFileAsString();
    // A missing manifest loads as an empty string too, so both cases throw: the bundle must exist
    // before presets can be added.
    if (manifest.isEmpty())
        throw std::runtime_error ("no manifest.ttl in " + bundle.getFullPathName().toStdString());
    if (manifest.contains (manifestMarker))
        manifest = manifest.upToFirstOccurrenceOf (manifestMarker, false, false).trimEnd() + "\n";
    // Each step trims trailing space and ends with one newline, so the marker is always preceded
    // by exactly one blank line.
    manifest = withoutProgramPresets (manifest, pluginUri).trimEnd() + "\n";

    // presets.ttl is written first; if the manifest then fails, presets.ttl is already replaced.
    if (! bundle.getChildFile ("presets.ttl").replaceWithText (presets)
        || ! manifestFile.replaceWithText (manifest + "\n" + manifestMarker + "\n" + manifestEntries))
        throw std::runtime_error ("could not write the presets into " + bundle.getFullPathName().toStdString());
}

/** A VST3 preset file: header, the component's state, and the list of chunks. */
juce::MemoryBlock vst3PresetFile (const juce::MemoryBlock& componentState)
{
    // Sixteen fixed hex digits and eight for each code make the 32 characters written below;
    // paddedLeft keeps a code with leading zero nibbles at eight digits.
    const auto classId =
        juce::String ("ABCDEF019182FAEB") // the JUCE VST3 wrapper's component class
        + juce::String::toHexString (static_cast<int> (JucePlugin_ManufacturerCode)).paddedLeft ('0', 8)
        + juce::String::toHexString (static_cast<int> (JucePlugin_PluginCode)).paddedLeft ('0', 8);
    // 48 bytes: the "VST3" tag, the version, the 32-character class ID and the 64-bit offset of
    // the chunk list.
    constexpr juce::int64 headerSize = 4 + 4 + 32 + 8;

    juce::MemoryOutputStream out;
    out.write ("VST3", 4);
    out.writeInt (1);
    out.write (classId.toUpperCase().toRawUTF8(), 32);
    // The chunk list follows the state, e.g. a 1000-byte state puts "List" at offset 1048.
    out.writeInt64 (headerSize + static_cast<juce::int64> (componentState.getSize()));
    out.write (componentState.getData(), componentState.getSize());
    // One list entry, "Comp", pointing back at the state: offset 48 and its size.
    out.write ("List", 4);
    out.writeInt (1);
    out.write ("Comp", 4);
    out.writeInt64 (headerSize);
    out.writeInt64 (static_cast<juce::int64> (componentState.getSize()));
    return out.getMemoryBlock();
}

void writeVst3Presets (const juce::File& folder)
{
    if (! folder.createDirectory())
        throw std::runtime_error ("could not create " + folder.getFullPathName().toStdString());
    for (const auto& preset : factoryPresets())
    {
        const auto file = vst3PresetFile (stateOf (preset));
        // The file is named after the preset, and an existing file of that name is replaced.
        if (! folder.getChildFile (juce::String (preset.name) + ".vstpreset")
                  .replaceWithData (file.getData(), file.getSize()))
            throw std::runtime_error ("could not write into " + folder.getFullPathName().toStdString());
    }
}

/** The README's table: every preset with its purpose and the value of each setting. */
void printMarkdownTable()
{
    // A processor is made only to list its parameter IDs, in its own order, without BYPASS and
    // without parameters that are not ranged.
    AmbrelAcousticAudioProcessor processor;
    juce::StringArray ids;
    for (auto* parameter : processor.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter);
            ranged != nullptr && ranged->getParameterID() != "BYPASS")
            ids.add (ranged->getParameterID());

    // Two fixed columns and one per parameter ID; the separator row adds one "---|" for each ID.
    std::cout << "| Preset | Purpose | " << ids.joinIntoString (" | ") << " |\n|---|---|";
    for (int i = 0; i < ids.size(); ++i)
        std::cout << "---|";
    std::cout << "\n";

    for (const auto& preset : factoryPresets())
    {
        std::cout << "| " << preset.name << " | " << preset.purpose << " |";
        // Cells follow the parameter order, not the order of preset.settings; each setting is
        // split at its first "=", so a value may contain "=" itself.
        for (const auto& id : ids)
            for (const auto& setting : preset.settings)
                if (setting.upToFirstOccurrenceOf ("=", false, false) == id)
                    std::cout << " " << setting.fromFirstOccurrenceOf ("=", false, false) << " |";
        std::cout << "\n";
    }
}

void printUsage()
{
    std::cout << "Usage: " << programName << " [--lv2-bundle DIR] [--vst3-folder DIR] [--markdown]\n"
              << "Writes the factory presets: into an LV2 bundle (presets.ttl and its manifest), as VST3\n"
              << ".vstpreset files into a folder, or as the README's table on standard output.\n";
}
} // namespace

int main (int argc, char* argv[])
{
    juce::ScopedJuceInitialiser_GUI juce;
    // argv[0] is skipped; arguments start with the first option.
    const juce::StringArray arguments (argv + 1, argc - 1);

    if (arguments.isEmpty() || arguments.contains ("--help"))
    {
        printUsage();
        // No arguments exits with 2, "--help" with 0.
        return arguments.isEmpty() ? 2 : 0;
    }

    try
    {
        // Options run in the order given and may repeat; each folder option takes the next
        // argument as its folder.
        for (int i = 0; i < arguments.size(); ++i)
        {
            const auto& option = arguments[i];
            if (option == "--markdown")
                printMarkdownTable();
            else if ((option == "--lv2-bundle" || option == "--vst3-folder") && i + 1 < arguments.size())
            {
                const auto folder = juce::File::getCurrentWorkingDirectory().getChildFile (arguments[++i]);
                option == "--lv2-bundle" ? writeLv2Presets (folder) : writeVst3Presets (folder);
            }
            else
            {
                // Exit code 2 here leaves any output from earlier options in place.
                std::cerr << programName << ": error: unknown option or missing folder: " << option << std::endl;
                return 2;
            }
        }
    }
    catch (const std::exception& error)
    {
        // Any failure while writing stops the remaining options and exits with 1.
        std::cerr << programName << ": error: " << error.what() << std::endl;
        return 1;
    }

    return 0;
}
