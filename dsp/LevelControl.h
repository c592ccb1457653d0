#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

/** A level control (IN_GAIN, OUT_GAIN): each block glides linearly from the previous block's
    gain to the gain for its own level, so that a moving control never steps. */
class LevelControl
{
public:
    /** Makes the next block start at this level, without a glide. */
    void snapTo (float levelDb) noexcept;

    void process (juce::AudioBuffer<float>& buffer, int numChannels, int numSamples, float levelDb) noexcept;

private:
    float lastGain = 1.0f;
};
