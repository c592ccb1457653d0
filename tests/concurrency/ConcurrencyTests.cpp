// The threads a host runs at once, on one processor with its editor open: an audio thread
// processes, an automation thread moves every parameter, the message thread saves and restores
// the state, and the editor's timer reads the published meter values. In the ThreadSanitizer
// build any data race between them fails the run; in every build the audio stays finite and
// every saved state restores.

#include "MessagePump.h"
#include "ProcessorHarness.h"

#include "../../editor/OruCanvas.h"
#include "../../editor/PluginEditor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <random>
#include <thread>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 256;
constexpr int messageSliceMs = 5;
constexpr auto automationInterval = std::chrono::milliseconds (2);

// Enough rounds of each thread to interleave them in many ways; a sanitizer slows all of them,
// so the run ends on work done, with a time limit only against a hang.
constexpr long blocksWanted = 2000;
constexpr long automationRoundsWanted = 300;
constexpr int savesWanted = 100;
constexpr juce::uint32 timeLimitMs = 120000;

/** Keeps the processor busy with a stereo sine for as long as it runs. */
class AudioThread
{
public:
    explicit AudioThread (AmbrelAcousticAudioProcessor& processorToRun) : processor (processorToRun) {}
    ~AudioThread() { stop(); }

    void stop()
    {
        running = false;
        if (thread.joinable())
            thread.join();
    }

    std::atomic<long> blocks { 0 };
    std::atomic<long> nonFiniteSamples { 0 };

private:
    void run()
    {
        juce::AudioBuffer<float> block (2, blockSize);
        juce::MidiBuffer midi;
        double phase = 0.0;

        while (running)
        {
            for (int i = 0; i < blockSize; ++i, phase += 0.0575)
                for (int ch = 0; ch < 2; ++ch)
                    block.setSample (ch, i, 0.5f * static_cast<float> (std::sin (phase)));

            processor.processBlock (block, midi);

            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < blockSize; ++i)
                    if (! std::isfinite (block.getSample (ch, i)))
                        ++nonFiniteSamples;

            ++blocks;
        }
    }

    AmbrelAcousticAudioProcessor& processor;
    std::atomic<bool> running { true };
    std::thread thread { [this] { run(); } };
};

/** Sweeps every parameter to random values, each move inside its own gesture, as a host's
    automation does from its own thread. */
class AutomationThread
{
public:
    explicit AutomationThread (AmbrelAcousticAudioProcessor& processorToMove) : processor (processorToMove) {}
    ~AutomationThread() { stop(); }

    void stop()
    {
        running = false;
        if (thread.joinable())
            thread.join();
    }

    std::atomic<long> rounds { 0 };

private:
    void run()
    {
        std::mt19937 random (7);
        std::uniform_real_distribution<float> unit (0.0f, 1.0f);

        while (running)
        {
            for (auto* parameter : processor.getParameters())
            {
                parameter->beginChangeGesture();
                parameter->setValueNotifyingHost (unit (random));
                parameter->endChangeGesture();
            }

            ++rounds;
            std::this_thread::sleep_for (automationInterval);
        }
    }

    AmbrelAcousticAudioProcessor& processor;
    std::atomic<bool> running { true };
    std::thread thread { [this] { run(); } };
};
} // namespace

TEST (Concurrency, AudioAutomationStateAndEditorMetersRunTogether)
{
    auto processor = test_support::makePreparedProcessor (sampleRate, blockSize, 2);

    std::unique_ptr<juce::AudioProcessorEditor> editor (processor->createEditorIfNeeded());
    auto* canvas = dynamic_cast<AmbrelAcousticAudioProcessorEditor&> (*editor).getCanvas();
    ASSERT_NE (canvas, nullptr);

    // The canvas only feeds its meters while it is on screen.
    editor->addToDesktop (0);
    editor->setVisible (true);
    ASSERT_TRUE (canvas->isShowing() && canvas->isTimerRunning());

    AudioThread audio (*processor);
    AutomationThread automation (*processor);

    int saves = 0, unreadableStates = 0;
    const auto deadline = juce::Time::getMillisecondCounter() + timeLimitMs;

    while ((saves < savesWanted || audio.blocks < blocksWanted || automation.rounds < automationRoundsWanted)
           && juce::Time::getMillisecondCounter() < deadline)
    {
        juce::MemoryBlock state;
        processor->getStateInformation (state);
        ++saves;

        if (! processor->restoreState (state.getData(), static_cast<int> (state.getSize())))
            ++unreadableStates;

        // The editor's timer and the parameter attachments' updates run in these slices.
        hosting::pumpMessagesFor (messageSliceMs);
    }

    automation.stop();
    audio.stop();
    editor->removeFromDesktop();
    editor.reset();

    EXPECT_EQ (audio.nonFiniteSamples.load(), 0);
    EXPECT_EQ (unreadableStates, 0);
    EXPECT_GE (audio.blocks.load(), blocksWanted);
    EXPECT_GE (automation.rounds.load(), automationRoundsWanted);
    EXPECT_GE (saves, savesWanted);
}
