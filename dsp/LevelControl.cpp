#include "LevelControl.h"

#include "DecibelGain.h"
#include "LinearRamp.h"

void LevelControl::snapTo (float levelDb) noexcept { lastGain = DecibelGain::ofLevel (levelDb); }

void LevelControl::process (juce::AudioBuffer<float>& buffer, int numChannels, int numSamples, float levelDb) noexcept
{
    const auto startGain = lastGain;
    const auto endGain = DecibelGain::ofLevel (levelDb);
    lastGain = endGain;

    if (buffer.hasBeenCleared())
        return;

    // Sample i takes the gain i steps along: the block ends one step short of the new gain, which
    // the next block starts from.
    const LinearRamp gain (startGain, endGain, numSamples);

    for (int ch = 0; ch < numChannels; ++ch)
    {
        auto* samples = buffer.getWritePointer (ch);
        for (int i = 0; i < numSamples; ++i)
            samples[i] *= gain.before (i);
    }
}
