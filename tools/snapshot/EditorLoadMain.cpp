#include "../../editor/PluginEditor.h"
#include "../../processor/ParameterIds.h"
#include "../../processor/PluginProcessor.h"
#include "AudioFeeder.h"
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
           "message thread uses, idle or while a feeder thread plays audio through the processor and\n"
           "sweeps the input gain (meters, lamps and tube glow all moving).\n"
           "\n"
           "Usage: ambrel_editor_load [--seconds N] [--width PIXELS] [--moving]\n"
           "\n"
           "  --seconds N       measuring time after a 2 s warm-up (default 20)\n"
           "  --width PIXELS    window width (default 650, the first-time size)\n"
           "  --moving          feed audio and input-gain automation\n"
           "  --help            this text\n"
           "\n"
           "Needs an X display; run it under xvfb-run -a when there is none.\n";
}

/** Opens the window, measures, prints and quits. */
class LoadRun final : private juce::Timer
{
public:
    LoadRun (int widthToUse, bool moving, int measureSeconds) : seconds (measureSeconds)
    {
        processor.setPlayConfigDetails (2, 2, sampleRate, blockSize);
        processor.prepareToPlay (sampleRate, blockSize);
        processor.editorWidth.store (widthToUse);

        if (moving)
        {
            if (auto* compressor = processor.apvts.getParameter (ParameterIds::compresor))
                compressor->setValueNotifyingHost (1.0f);

            feeder = std::make_unique<AudioFeeder> (processor, *processor.apvts.getParameter (ParameterIds::inGain),
                                                    sampleRate, blockSize);
            feeder->startThread (juce::Thread::Priority::high);
        }

        editor.reset (processor.createEditorIfNeeded());
        editor->addToDesktop (juce::ComponentPeer::windowHasTitleBar | juce::ComponentPeer::windowAppearsOnTaskbar);
        editor->setVisible (true);

        messageThreadId = ThreadCpuTime::currentThreadId();
        startTimer (warmUpMs);
    }

    ~LoadRun() override
    {
        stopTimer();
        feeder.reset();
        editor.reset();
    }

private:
    void timerCallback() override
    {
        const auto nowMs = juce::Time::getMillisecondCounterHiRes();
        const auto cpuSeconds = ThreadCpuTime::secondsUsed (messageThreadId);

        if (startMs < 0.0)
        {
            startMs = nowMs;
            startCpuSeconds = cpuSeconds;
            startTimer (seconds * 1000);
            return;
        }

        stopTimer();
        const auto wallSeconds = (nowMs - startMs) / 1000.0;
        const auto share = 100.0 * (cpuSeconds - startCpuSeconds) / wallSeconds;

        std::cout << "window " << editor->getWidth() << " x " << editor->getHeight() << ", "
                  << (feeder != nullptr ? "audio and automation moving" : "idle") << ", " << wallSeconds << " s: "
                  << "message thread " << juce::String (share, 2) << " % of a core\n";

        juce::JUCEApplicationBase::quit();
    }

    AmbrelAcousticAudioProcessor processor;
    std::unique_ptr<AudioFeeder> feeder;
    std::unique_ptr<juce::AudioProcessorEditor> editor;
    int seconds;
    int messageThreadId = 0;
    double startMs = -1.0;
    double startCpuSeconds = 0.0;
};

/** A JUCE application, so that the display connection gets JUCE's own X error handling. */
class EditorLoadApplication final : public juce::JUCEApplicationBase
{
public:
    const juce::String getApplicationName() override { return "ambrel_editor_load"; }
    const juce::String getApplicationVersion() override { return "1.0.0"; }
    bool moreThanOneInstanceAllowed() override { return true; }
    void anotherInstanceStarted (const juce::String&) override {}
    void suspended() override {}
    void resumed() override {}
    void systemRequestedQuit() override { quit(); }
    void shutdown() override { run.reset(); }

    void unhandledException (const std::exception* e, const juce::String&, int) override
    {
        std::cerr << (e != nullptr ? e->what() : "unknown error") << "\n";
        setApplicationReturnValue (1);
        quit();
    }

    void initialise (const juce::String&) override
    {
        const auto arguments = getCommandLineParameterArray();
        auto width = AmbrelAcousticAudioProcessor::defaultEditorWidth;
        auto seconds = 20;
        auto moving = false;

        for (int i = 0; i < arguments.size(); ++i)
        {
            const auto& argument = arguments[i];

            if (argument == "--moving")
                moving = true;
            else if ((argument == "--seconds" || argument == "--width") && i + 1 < arguments.size()
                     && arguments[i + 1].containsOnly ("0123456789") && arguments[i + 1].isNotEmpty())
                (argument == "--seconds" ? seconds : width) = juce::jlimit (1, 100000, arguments[++i].getIntValue());
            else
            {
                (argument == "--help" ? std::cout : std::cerr) << helpText();
                setApplicationReturnValue (argument == "--help" ? 0 : 2);
                quit();
                return;
            }
        }

        run = std::make_unique<LoadRun> (width, moving, seconds);
    }

private:
    std::unique_ptr<LoadRun> run;
};

juce::JUCEApplicationBase* createEditorLoadApplication() { return new EditorLoadApplication(); }
} // namespace

// START_JUCE_APPLICATION refuses to build inside a plug-in's shared code; this is what it expands to.
int main (int argc, char* argv[])
{
    juce::JUCEApplicationBase::createInstance = &createEditorLoadApplication;
    return juce::JUCEApplicationBase::main (argc, const_cast<const char**> (argv));
}
