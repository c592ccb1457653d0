/*
 * Runs the plug-in on a thread of its own from construction until stop(). play loops a 440 Hz tone
 * through processBlock one block at a time, paced to real time by a steady-clock deadline. It
 * counts blocks and non-finite samples in atomics that another thread can read. The destructor
 * calls stop; stop may run more than once, since join happens only while the thread is joinable.
 */
#include "BackgroundAudio.h"

#include "Signals.h"

#include <chrono>

namespace validation
{
BackgroundAudio::BackgroundAudio (hosting::PluginUnderTest& pluginToPlay) :
    plugin (pluginToPlay), thread ([this] { play(); })
{
}

BackgroundAudio::~BackgroundAudio() { stop(); }

void BackgroundAudio::stop()
{
    running.store (false);
    if (thread.joinable())
        thread.join();
}

void BackgroundAudio::play()
{
    const auto blockSize = plugin.blockSize();
    const auto blockDuration = std::chrono::duration<double> (blockSize / plugin.sampleRate());
    const auto tone = sineBuffer (440.0, plugin.sampleRate(), plugin.channels(), blockSize * 64, 0.3f);
    juce::AudioBuffer<float> block (plugin.channels(), blockSize);
    auto due = std::chrono::steady_clock::now();

    // position wraps within the 64-block tone, so each block copies a whole slice of it.
    for (int position = 0; running.load(); position = (position + blockSize) % tone.getNumSamples())
    {
        for (int ch = 0; ch < block.getNumChannels(); ++ch)
            block.copyFrom (ch, 0, tone, ch, position, blockSize);

        plugin.processBlock (block);
        nonFinite += countNonFinite (block);
        ++blocks;

        // Deadlines build on the previous one rather than on now, so a late block is followed by
        // shorter sleeps and the average pace stays at real time.
        due += std::chrono::duration_cast<std::chrono::steady_clock::duration> (blockDuration);
        std::this_thread::sleep_until (due);
    }
}
} // namespace validation
