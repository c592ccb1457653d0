#include "LevelControl.h"

#include "DecibelGain.h"

void LevelControl::snapTo (float levelDb) noexcept { lastGain = DecibelGain::ofLevel (levelDb); }

void LevelControl::process (juce::AudioBuffer<float>& buffer, int numChannels, int numSamples, float levelDb) noexcept
{
    const auto startGain = lastGain;
    const auto endGain = DecibelGain::ofLevel (levelDb);
    lastGain = endGain;

    if (buffer.hasBeenCleared())
        return;

    const auto increment = (endGain - startGain) / static_cast<float> (numSamples);

    for (int ch = 0; ch < numChannels; ++ch)
    {
        auto* samples = buffer.getWritePointer (ch);
        for (int i = 0; i < numSamples; ++i)
            samples[i] *= startGain + static_cast<float> (i) * increment;
    }
}
