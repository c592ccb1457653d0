/*
 * Entry point of the command-line renderer. Arguments are read as UTF-16 on Windows and UTF-8
 * elsewhere, parsed into a RenderCommandLine, and the help, version and preset requests are
 * answered before any rendering. The files then become BatchRender jobs, either one input into one
 * output or many inputs into a folder. BatchRender::run carries the jobs out, with its progress
 * callback driving a terminal bar and its finished callback reporting errors, clipping and
 * summaries. The exit code is 0 on success, 1 when any file fails or an error stops the run, and 2
 * for a wrong number of files.
 */
#include "../../processor/PluginProcessor.h"
#include "BatchRender.h"
#include "FactoryPresets.h"
#include "ParameterAssignment.h"
#include "RenderCommandLine.h"

#include <iostream>
#include <unistd.h>

namespace
{
constexpr auto programName = "ambrel-render";

void printUsage (std::ostream& out)
{
    // A processor is built only so that describeAll can list its parameters under the usage text.
    AmbrelAcousticAudioProcessor processor;
    out << "Usage: " << programName << " INPUT OUTPUT [options]\n"
        << "       " << programName << " [options] --out-dir FOLDER INPUT...\n"
        << "Runs WAV or AIFF files through ORU Ambrel Acoustic and writes the results, latency compensated.\n\n"
        << "Options:\n"
        << "  --set ID=VALUE   set a parameter (repeatable): real values for numbers, choice texts or\n"
        << "                   indices for choices, On/Off for BYPASS, e.g. --set CUERPO=3 --set INPUT_SOURCE=\"LINE 1\"\n"
        << "  --state FILE     start from a saved state (as the plug-in stores it); --set applies after it\n"
        << "  --preset NAME    start from a factory preset (after --state); --set applies after it\n"
        << "  --list-presets   list the factory presets and what each is for\n"
        << "  --bits N         output as 16- or 24-bit integer or 32-bit float (default 24; AIFF: 16 or 24)\n"
        << "  --dither TYPE    tpdf or none: dither for 16-bit output (default tpdf; never at 24 or 32 bits)\n"
        << "  --block N        block size handed to the processor (default 512)\n"
        << "  --tail SECONDS   extra output after the end of the input (default 0)\n"
        << "  --out-dir FOLDER render every INPUT into FOLDER under its own name\n"
        << "  --jobs N         files rendered at once with --out-dir (default: the number of cores)\n"
        << "  --quiet          no progress bar and no summary\n"
        << "  --version        the version of the plug-in inside\n"
        << "  --help           this text\n\n"
        << "Parameters:\n"
        << ParameterAssignment::describeAll (processor.apvts).toStdString();
}

void listPresets()
{
    for (const auto& preset : factoryPresets())
        std::cout << (juce::String (preset.name) + "  ").paddedRight (' ', 28) << preset.purpose << "\n";
}

// Prints on stderr and returns exit code 1, so callers can write "return fail (...)".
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
        // Redraws only when the whole percent changes, so many small progress calls write nothing.
        if (percent == lastPercent)
            return;
        lastPercent = percent;
        // E.g. 37 percent of the 40-column bar fills 14 columns; the leading "\r" makes each draw
        // overwrite the last.
        const auto filled = percent * width / 100;
        std::cerr << "\r[" << std::string (static_cast<size_t> (filled), '#')
                  << std::string (static_cast<size_t> (width - filled), ' ') << "] " << percent << "%" << std::flush;
    }

    /** Takes the bar off the line, for a message to go there; the next show() draws it again. */
    void clear()
    {
        // Writes width + 8 spaces, which cover the widest bar: "[" plus 40 columns plus "] 100%"
        // is 47 characters.
        if (lastPercent >= 0)
            std::cerr << "\r" << std::string (width + 8, ' ') << "\r" << std::flush;
        // Resetting to -1 makes the next show() draw even if the percent is unchanged.
        lastPercent = -1;
    }

    // Erases the bar on destruction, so later output does not follow a half-drawn line.
    ~ProgressBar() { clear(); }

private:
    static constexpr int width = 40;
    int lastPercent = -1;
};

void printSummary (const BatchRender::Job& job)
{
    const auto& report = job.report;
    std::cout << job.output.getFullPathName() << ": " << report.numFrames << " frames, " << report.numChannels
              << " ch, " << report.sampleRate << " Hz, latency " << report.latencySamples
              << " samples compensated, peak " << juce::String (report.peakDb, 1) << " dBFS, RMS "
              << juce::String (report.rmsDb, 1) << " dBFS" << std::endl;
}

juce::String clippingWarningFor (const BatchRender::Job& job)
{
    const auto& report = job.report;
    // Rounds the peak up to the next tenth of a dB, e.g. a peak of +1.23 dBFS asks for a cut of
    // 1.3 dB.
    const auto cutDb = std::ceil (report.peakDb * 10.0f) / 10.0f; // enough to bring the peak to full scale
    return job.output.getFileName() + ": " + juce::String (report.clippedSamples)
           + " samples beyond full scale were clipped, peak +" + juce::String (report.peakDb, 1)
           + " dBFS; lower OUT_GAIN by " + juce::String (cutDb, 1)
           + " dB or more, or write 32-bit float WAV with --bits 32";
}

juce::StringArray commandLineArguments (int argc, char** argv)
{
#if JUCE_WINDOWS
    // Windows hands main() its arguments in the ANSI code page, which cannot spell every file
    // name; the UTF-16 command line can.
    juce::ignoreUnused (argc, argv);
    return juce::JUCEApplicationBase::getCommandLineParameterArray();
#else
    juce::StringArray arguments;
    for (int i = 1; i < argc; ++i)
        arguments.add (juce::String (juce::CharPointer_UTF8 (argv[i])));
    return arguments;
#endif
}
} // namespace

int main (int argc, char** argv)
{
    // Keeps JUCE's message and GUI subsystems set up for the whole run, before any processor is
    // built.
    const juce::ScopedJuceInitialiser_GUI juce;

    const auto arguments = commandLineArguments (argc, argv);

    RenderCommandLine commandLine;
    if (auto result = RenderCommandLine::parse (arguments, commandLine); result.failed())
        return fail (result.getErrorMessage());
    // When several requests are given, help wins over version and version over the preset list;
    // all three exit with 0.
    if (commandLine.helpRequested)
    {
        printUsage (std::cout);
        return 0;
    }
    if (commandLine.versionRequested)
    {
        std::cout << programName << " " << JucePlugin_VersionString << "\n";
        return 0;
    }
    if (commandLine.presetListRequested)
    {
        listPresets();
        return 0;
    }
    // Usage goes to stderr, and the exit code 2 keeps this case apart from the 1 used for errors.
    if (commandLine.wrongNumberOfFiles)
    {
        printUsage (std::cerr);
        return 2;
    }

    std::vector<BatchRender::Job> jobs;
    if (commandLine.isBatch())
    {
        const auto& folder = commandLine.outputFolder;
        // A file standing where the folder should be is reported on its own, before creating the
        // directory is tried.
        if (folder.existsAsFile())
            return fail ("the output folder is a file: " + folder.getFullPathName());
        if (! folder.createDirectory())
            return fail ("cannot create the output folder " + folder.getFullPathName());
        jobs = BatchRender::jobsInto (folder, commandLine.inputs);
    }
    else
    {
        BatchRender::Job job;
        // Parsing has already checked that there are two files, so inputs holds exactly one entry.
        job.input = commandLine.inputs[0];
        job.output = commandLine.output;
        jobs.push_back (job);
    }

    const auto quiet = commandLine.quiet;
    std::unique_ptr<ProgressBar> bar;
    // Draws the bar only on a terminal, so redirected stderr does not collect carriage-return
    // redraws.
    if (! quiet && isatty (STDERR_FILENO))
        bar = std::make_unique<ProgressBar>();

    int failures = 0;
    const auto onFinished = [&] (const BatchRender::Job& job)
    {
        // Takes the bar off the line first, so errors and summaries start on a clean line; the
        // next progress call draws it again.
        if (bar != nullptr)
            bar->clear();

        if (job.result.failed())
        {
            ++failures;
            // In a batch, the input's name prefixes the reason so the user can tell which file
            // failed.
            fail (commandLine.isBatch() ? job.input.getFileName() + ": " + job.result.getErrorMessage()
                                        : job.result.getErrorMessage());
            return;
        }

        // A render that clipped still counts as a success; it only adds a warning.
        if (job.report.clippedSamples > 0)
            std::cerr << programName << ": warning: " << clippingWarningFor (job) << std::endl;
        if (! quiet)
            printSummary (job);
    };

    BatchRender::run (jobs, commandLine.settings, commandLine.jobs, onFinished,
                      [&] (double proportion)
                      {
                          if (bar != nullptr)
                              bar->show (proportion);
                      });
    // Destroying the bar clears it before the batch summary is printed.
    bar.reset();

    if (commandLine.isBatch() && ! quiet)
        std::cout << "rendered " << jobs.size() - static_cast<size_t> (failures) << " of " << jobs.size()
                  << " files into " << commandLine.outputFolder.getFullPathName()
                  << (failures > 0 ? ", " + juce::String (failures) + " failed" : juce::String()) << std::endl;

    return failures > 0 ? 1 : 0;
}
