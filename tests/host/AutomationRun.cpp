/*
 * Runs an audio thread and an automation thread against one plug-in while the calling message
 * thread dispatches messages. The audio thread processes the output buffer in place, in blocks of
 * pseudo-random size, and publishes how many samples are done; the automation thread waits on that
 * count for each move's due sample, applies it, and records where the audio was. The message
 * thread pumps until the audio is finished, then joins both threads.
 */
#include "AutomationRun.h"

#include "MessagePump.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace host_test
{
AutomationRun::Result AutomationRun::run (hosting::PluginUnderTest& plugin, const juce::AudioBuffer<float>& input,
                                          const std::vector<ParameterMove>& moves, int largestHostBlock)
{
    // Output starts as a copy of the input and is processed in place; -1 marks moves never
    // applied.
    Result result { input, std::vector<int> (moves.size(), -1) };
    std::atomic<int> samplesDone { 0 };
    std::atomic<bool> audioFinished { false };
    const auto total = input.getNumSamples();
    const auto rate = plugin.sampleRate();

    std::thread audio (
        [&]
        {
            // A fixed seed gives the same block sizes on every run.
            juce::Random blockSizes (81);
            const auto start = std::chrono::steady_clock::now();

            for (int position = 0; position < total;)
            {
                // Lengths run from 1 to largestHostBlock, cut to what is left: with 512 as the
                // largest and 100 samples left, at most 100.
                const auto length = std::min (1 + blockSizes.nextInt (largestHostBlock), total - position);
                // This buffer points into the output's channels at the current position, so
                // processBlock writes the result straight into it.
                juce::AudioBuffer<float> block (result.output.getArrayOfWritePointers(), result.output.getNumChannels(),
                                                position, length);
                plugin.processBlock (block);
                position += length;
                samplesDone.store (position);

                // Sleeps until the processed audio's duration divided by the factor has passed: at
                // 48000 Hz and factor 8, 48000 samples are due 0.125 s after the start.
                const auto due = start + std::chrono::duration<double> (position / (rate * realTimeFactor));
                std::this_thread::sleep_until (std::chrono::time_point_cast<std::chrono::steady_clock::duration> (due));
            }

            audioFinished.store (true);
        });

    std::thread automation (
        [&]
        {
            for (size_t i = 0; i < moves.size(); ++i)
            {
                while (samplesDone.load() < moves[i].dueAtSample && ! audioFinished.load())
                    std::this_thread::sleep_for (std::chrono::microseconds (100));

                // Once the audio ends, remaining moves stay at -1 instead of being applied to a
                // finished run.
                if (audioFinished.load())
                    return;

                plugin.set (moves[i].parameter, moves[i].value);
                // The count is read after set returns, so it may lie past the sample the audio had
                // reached when the change was made.
                result.appliedAtSample[i] = samplesDone.load();
            }
        });

    // The message thread must keep dispatching during the run, so it pumps in 5 ms slices until
    // the audio thread finishes.
    while (! audioFinished.load())
        hosting::pumpMessagesFor (5);

    audio.join();
    automation.join();
    return result;
}
} // namespace host_test
