#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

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

    void prepare (double newSampleRate);

    /** Measures the first one or two channels of the buffer. */
    void process (const juce::AudioBuffer<float>& buffer) noexcept;

    double sampleRate = 44100.0;
    float coef[2] { 0.1f, 0.03f };
    float meanSquare = 0.0f;
    int holdSamples = 0;
    int holdCounter = 0;

    std::atomic<float> levelDb { floorDb };
    std::atomic<bool> clip { false };
};
