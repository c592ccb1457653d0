#include "../../processor/PluginProcessor.h"
#include "FactoryPresets.h"
#include "OfflineRenderer.h"
#include "ParameterAssignment.h"

#include <iostream>
#include <unistd.h>

namespace
{
constexpr auto programName = "ambrel-render";

void printUsage (std::ostream& out)
{
    AmbrelAcousticAudioProcessor processor;
    out << "Usage: " << programName << " INPUT OUTPUT [options]\n"
        << "Runs a WAV or AIFF file through ORU Ambrel Acoustic and writes the result, latency compensated.\n\n"
        << "Options:\n"
        << "  --set ID=VALUE   set a parameter (repeatable): real values for numbers, choice texts or\n"
        << "                   indices for choices, On/Off for BYPASS, e.g. --set CUERPO=3 --set INPUT_SOURCE=\"LINE 1\"\n"
        << "  --state FILE     start from a saved state (as the plug-in stores it); --set applies after it\n"
        << "  --preset NAME    start from a factory preset (after --state); --set applies after it\n"
        << "  --list-presets   list the factory presets and what each is for\n"
        << "  --bits N         output as 16- or 24-bit integer or 32-bit float (default 24; AIFF: 16 or 24)\n"
        << "  --block N        block size handed to the processor (default 512)\n"
        << "  --tail SECONDS   extra output after the end of the input (default 0)\n"
        << "  --quiet          no progress bar and no summary\n"
        << "  --help           this text\n\n"
        << "Parameters:\n"
        << ParameterAssignment::describeAll (processor.apvts).toStdString();
}

void listPresets()
{
    for (const auto& preset : factoryPresets())
        std::cout << (juce::String (preset.name) + "  ").paddedRight (' ', 28) << preset.purpose << "\n";
}

int fail (const juce::String& message)
{
    std::cerr << programName << ": error: " << message << std::endl;
    return 1;
}

class ProgressBar
{
public:
    void show (double proportion)
    {
        const auto percent = juce::jlimit (0, 100, static_cast<int> (proportion * 100.0));
        if (percent == lastPercent)
            return;
        lastPercent = percent;
        const auto filled = percent * width / 100;
        std::cerr << "\r[" << std::string (static_cast<size_t> (filled), '#')
                  << std::string (static_cast<size_t> (width - filled), ' ') << "] " << percent << "%" << std::flush;
    }

    ~ProgressBar()
    {
        if (lastPercent >= 0)
            std::cerr << "\r" << std::string (width + 8, ' ') << "\r" << std::flush;
    }

private:
    static constexpr int width = 40;
    int lastPercent = -1;
};
} // namespace

int main (int argc, char** argv)
{
    const juce::ScopedJuceInitialiser_GUI juce;

    OfflineRenderer::Settings settings;
    juce::StringArray positional;
    juce::String presetName;
    bool quiet = false;

    for (int i = 1; i < argc; ++i)
    {
        const juce::String argument (juce::CharPointer_UTF8 (argv[i]));
        const auto needsValue = [&] (const char* option) -> juce::String
        {
            if (i + 1 >= argc)
                throw std::invalid_argument (std::string (option) + " needs a value");
            return juce::String (juce::CharPointer_UTF8 (argv[++i]));
        };

        try
        {
            if (argument == "--help" || argument == "-h")
            {
                printUsage (std::cout);
                return 0;
            }
            if (argument == "--list-presets")
            {
                listPresets();
                return 0;
            }
            if (argument == "--set")
                settings.assignments.add (needsValue ("--set"));
            else if (argument == "--state")
                settings.stateFile = juce::File::getCurrentWorkingDirectory().getChildFile (needsValue ("--state"));
            else if (argument == "--preset")
                presetName = needsValue ("--preset");
            else if (argument == "--bits")
                settings.bitDepth = needsValue ("--bits").getIntValue();
            else if (argument == "--block")
                settings.blockSize = needsValue ("--block").getIntValue();
            else if (argument == "--tail")
                settings.tailSeconds = needsValue ("--tail").getDoubleValue();
            else if (argument == "--quiet")
                quiet = true;
            else if (argument.startsWith ("--"))
                return fail ("unknown option " + argument + " (see --help)");
            else
                positional.add (argument);
        }
        catch (const std::invalid_argument& error)
        {
            return fail (error.what());
        }
    }

    if (positional.size() != 2)
    {
        printUsage (std::cerr);
        return 2;
    }

    if (! (settings.bitDepth == 16 || settings.bitDepth == 24 || settings.bitDepth == 32))
        return fail ("--bits must be 16, 24 or 32");

    if (presetName.isNotEmpty())
    {
        const auto* preset = findFactoryPreset (presetName);
        if (preset == nullptr)
        {
            juce::StringArray names;
            for (const auto& known : factoryPresets())
                names.add (known.name);
            return fail ("unknown preset '" + presetName + "' (presets: \"" + names.joinIntoString ("\", \"") + "\")");
        }
        auto assignments = preset->settings;
        assignments.addArray (settings.assignments);
        settings.assignments = assignments;
    }

    settings.input = juce::File::getCurrentWorkingDirectory().getChildFile (positional[0]);
    settings.output = juce::File::getCurrentWorkingDirectory().getChildFile (positional[1]);

    OfflineRenderer::Report report;
    juce::Result result = juce::Result::ok();
    {
        std::unique_ptr<ProgressBar> bar;
        if (! quiet && isatty (STDERR_FILENO))
            bar = std::make_unique<ProgressBar>();

        result = OfflineRenderer::render (settings, report,
                                          [&] (double proportion)
                                          {
                                              if (bar != nullptr)
                                                  bar->show (proportion);
                                          });
    }

    if (result.failed())
        return fail (result.getErrorMessage());

    if (! quiet)
        std::cout << settings.output.getFullPathName() << ": " << report.numFrames << " frames, " << report.numChannels
                  << " ch, " << report.sampleRate << " Hz, latency " << report.latencySamples
                  << " samples compensated, peak " << juce::String (report.peakDb, 1) << " dBFS, RMS "
                  << juce::String (report.rmsDb, 1) << " dBFS" << std::endl;
    return 0;
}
