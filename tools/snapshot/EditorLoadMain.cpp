/*
 * Measures how much CPU time the plug-in editor's message thread uses while its window is open.
 * EditorLoadApplication parses the options and builds a LoadRun. The LoadRun constructor prepares
 * the processor, sets IN_GAIN, optionally starts an AudioFeeder and puts the editor on the
 * desktop. A timer then fires twice: first after the warm-up, to record the starting wall and CPU
 * times, and then after the measuring time, to print the share of a core and quit.
 */
#include "../../editor/PluginEditor.h"
#include "../../processor/ParameterIds.h"
#include "../../processor/PluginProcessor.h"
#include "AudioFeeder.h"
#include "ConsoleApplication.h"
#include "ThreadCpuTime.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <iostream>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 256;
constexpr int warmUpMs = 2000;

juce::String helpText()
{
    return "Opens the ORU Ambrel Acoustic editor in a desktop window and reports the CPU time its\n"
           "message thread uses.\n"
           "\n"
           "Usage: ambrel_editor_load [--seconds N] [--width PIXELS] [--input-gain DB] [--audio] [--sweep]\n"
           "\n"
           "  --seconds N        measuring time after a 2 s warm-up (default 20); with --sweep it is\n"
           "                     rounded up to whole sweeps, 14 s each, since the cost follows the sweep\n"
           "  --width PIXELS     window width (default 650, the first-time size)\n"
           "  --input-gain DB    IN_GAIN, which sets how brightly the tubes glow and flicker (default 0)\n"
           "  --audio            a feeder thread plays a swelling tone through the processor at\n"
           "                     real-time pace, with the compressor fully on: every meter moves\n"
           "  --sweep            the feeder also automates IN_GAIN across its range and back every 14 s\n"
           "                     (the input knob turns and the glow rises and falls)\n"
           "  --help             this text\n"
           "\n"
           "Needs an X display; run it under xvfb-run -a when there is none.\n";
}

struct LoadOptions
{
    // Stored into the processor before the editor is created, so the window opens at this width.
    int width = AmbrelAcousticAudioProcessor::defaultEditorWidth;
    int seconds = 20;
    float inputGainDb = 0.0f;
    bool audio = false;
    bool sweep = false;

    juce::String describe() const
    {
        // Under --sweep the IN_GAIN figure is left out, because the feeder keeps changing it.
        return juce::String (sweep ? "audio and IN_GAIN automation" : (audio ? "audio" : "idle"))
               + (sweep ? juce::String() : ", IN_GAIN " + juce::String (inputGainDb, 1) + " dB");
    }
};

/** Opens the window, measures, prints and quits. */
class LoadRun final : private juce::Timer
{
public:
    explicit LoadRun (const LoadOptions& optionsToUse) : options (optionsToUse)
    {
        // The channel counts and the rate are set before prepareToPlay, so the processor is
        // prepared for stereo at 48 kHz in blocks of 256.
        processor.setPlayConfigDetails (2, 2, sampleRate, blockSize);
        processor.prepareToPlay (sampleRate, blockSize);
        processor.editorWidth.store (options.width);

        auto& inputGain = *processor.apvts.getParameter (ParameterIds::inGain);
        // The dB value is converted to the 0 .. 1 form that setValueNotifyingHost takes.
        inputGain.setValueNotifyingHost (inputGain.convertTo0to1 (options.inputGainDb));

        if (options.audio || options.sweep)
        {
            // A normalised 1.0 is the top of the parameter's range.
            processor.apvts.getParameter (ParameterIds::compresor)->setValueNotifyingHost (1.0f);
            feeder =
                std::make_unique<AudioFeeder> (processor, options.sweep ? &inputGain : nullptr, sampleRate, blockSize);
            feeder->startThread (juce::Thread::Priority::high);
        }

        editor.reset (processor.createEditorIfNeeded());
        editor->addToDesktop (juce::ComponentPeer::windowHasTitleBar | juce::ComponentPeer::windowAppearsOnTaskbar);
        editor->setVisible (true);

        // The first callback ends the warm-up, not the measurement.
        startTimer (warmUpMs);
    }

    ~LoadRun() override
    {
        // Stops the feeder thread before the editor goes, so no block or automation change reaches
        // the processor while the editor is torn down.
        stopTimer();
        feeder.reset();
        editor.reset();
    }

private:
    void timerCallback() override
    {
        const auto nowMs = juce::Time::getMillisecondCounterHiRes();
        // The timer calls back on the message thread, the thread measured.
        const auto cpuSeconds = ThreadCpuTime::secondsUsedByCallingThread();

        // A negative startMs marks the first callback: the start figures are taken, and the timer
        // is rearmed for the measuring time.
        if (startMs < 0.0)
        {
            startMs = nowMs;
            startCpuSeconds = cpuSeconds;
            startTimer (options.seconds * 1000);
            return;
        }

        stopTimer();
        const auto wallSeconds = (nowMs - startMs) / 1000.0;
        // E.g. 0.4 s of CPU over 20 s of wall time is 2 % of a core.
        const auto share = 100.0 * (cpuSeconds - startCpuSeconds) / wallSeconds;

        std::cout << "window " << editor->getWidth() << " x " << editor->getHeight() << ", " << options.describe()
                  << ", " << juce::String (wallSeconds, 1) << " s: message thread " << juce::String (share, 2)
                  << " % of a core\n";

        juce::JUCEApplicationBase::quit();
    }

    const LoadOptions options;
    AmbrelAcousticAudioProcessor processor;
    std::unique_ptr<AudioFeeder> feeder;
    std::unique_ptr<juce::AudioProcessorEditor> editor;
    double startMs = -1.0;
    double startCpuSeconds = 0.0;
};

class EditorLoadApplication final : public ConsoleApplication
{
public:
    const juce::String getApplicationName() override { return "ambrel_editor_load"; }
    void shutdown() override { run.reset(); }

    void initialise (const juce::String&) override
    {
        const auto arguments = getCommandLineParameterArray();
        LoadOptions options;

        const auto isNumber = [] (const juce::String& text)
        { return text.isNotEmpty() && text.containsOnly ("-+.0123456789"); };

        for (int i = 0; i < arguments.size(); ++i)
        {
            const auto& argument = arguments[i];
            // The value is only peeked at; i advances only when an option takes it.
            const auto value = i + 1 < arguments.size() ? arguments[i + 1] : juce::String();

            if (argument == "--audio")
                options.audio = true;
            else if (argument == "--sweep")
                options.sweep = true;
            else if (argument == "--seconds" && isNumber (value))
                options.seconds = juce::jlimit (1, 100000, arguments[++i].getIntValue());
            else if (argument == "--width" && isNumber (value))
                options.width = juce::jlimit (1, 100000, arguments[++i].getIntValue());
            else if (argument == "--input-gain" && isNumber (value))
                options.inputGainDb = juce::jlimit (-24.0f, 24.0f, arguments[++i].getFloatValue());
            else
            {
                (argument == "--help" ? std::cout : std::cerr) << helpText();
                // Anything unrecognised, including an option whose value is missing or not a
                // number, prints the help to stderr and exits with 2; only --help exits with 0.
                setApplicationReturnValue (argument == "--help" ? 0 : 2);
                quit();
                return;
            }
        }

        if (options.sweep)
        {
            const auto sweep = static_cast<int> (AudioFeeder::sweepPeriodSeconds);
            // Rounds up to whole sweeps, e.g. 20 s becomes (20 + 13) / 14 × 14 = 28 s.
            options.seconds = (options.seconds + sweep - 1) / sweep * sweep;
        }

        // Kept until shutdown() resets it, which stops the feeder and closes the window.
        run = std::make_unique<LoadRun> (options);
    }

private:
    std::unique_ptr<LoadRun> run;
};

} // namespace

int main (int argc, char* argv[]) { return ConsoleApplication::run<EditorLoadApplication> (argc, argv); }
