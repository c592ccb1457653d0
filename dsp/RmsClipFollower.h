#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_dsp/juce_dsp.h>

#include <atomic>

/** Smoothed RMS level and a held clip flag for the panel's LED meters.

    Only reads audio. levelDb and clip are published once per block for the
    editor's timer, which polls them from the message thread.
*/
class RmsClipFollower
{
public:
    static constexpr float riseSeconds = 0.05f;
    static constexpr float fallSeconds = 0.15f;
    static constexpr double clipHoldSeconds = 1.5;
    static constexpr float floorDb = -100.0f;

    void prepare (const juce::dsp::ProcessSpec& spec);

    /** Clears the level and the clip hold, and publishes silence. */
    void reset() noexcept;

    /** Measures the first one or two channels of the buffer. */
    void process (const juce::AudioBuffer<float>& buffer) noexcept;

    /** process() for two followers and buffers of the same length in one loop: each follower's
        level is a recursion that waits for its own previous value, and two of them side by side
        cost about as much as one. */
    static void processPair (RmsClipFollower& first, const juce::AudioBuffer<float>& firstBuffer,
                             RmsClipFollower& second, const juce::AudioBuffer<float>& secondBuffer) noexcept;

    float coef[2] { 0.1f, 0.03f };
    float meanSquare = 0.0f;
    int holdSamples = 0;
    int holdCounter = 0;

    std::atomic<float> levelDb { floorDb };
    std::atomic<bool> clip { false };

private:
    /** The channels a block is measured on, as the one-sample step reads them. */
    struct Channels
    {
        explicit Channels (const juce::AudioBuffer<float>& buffer) noexcept;

        const float* pointers[2];
        int count;
        float countAsFloat;
    };

    /** A block's working copy of the running state, which a loop keeps in registers: the
        members themselves could share memory with the other follower's, as far as the compiler
        knows, and every step would go through memory. */
    struct Running
    {
        float meanSquare;
        int holdCounter;
        float rise, fall;
        int holdSamples;

        void step (const Channels& channels, int i) noexcept;
    };

    Running running() const noexcept;

    /** Keeps the block's running state and publishes the level and the clip flag. */
    void finish (const Running&) noexcept;
};
