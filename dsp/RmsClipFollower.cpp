#include "RmsClipFollower.h"

#include <cmath>

void RmsClipFollower::prepare (double newSampleRate)
{
    sampleRate = newSampleRate;
    const auto fs = static_cast<float> (sampleRate);

    coef[0] = 1.0f - std::exp (-1.0f / (fs * riseSeconds));
    coef[1] = 1.0f - std::exp (-1.0f / (fs * fallSeconds));
    holdSamples = static_cast<int> (clipHoldSeconds * sampleRate);

    meanSquare = 0.0f;
    holdCounter = 0;
    levelDb.store (floorDb, std::memory_order_relaxed);
    clip.store (false, std::memory_order_relaxed);
}

void RmsClipFollower::process (const juce::AudioBuffer<float>& buffer) noexcept
{
    const auto numChannels = juce::jmin (buffer.getNumChannels(), 2);
    const auto numSamples = buffer.getNumSamples();

    if (numChannels <= 0 || numSamples <= 0)
        return;

    const float* channels[2] { buffer.getReadPointer (0), buffer.getReadPointer (numChannels > 1 ? 1 : 0) };
    const auto channelCount = static_cast<float> (numChannels);

    for (int i = 0; i < numSamples; ++i)
    {
        float peak = 0.0f;
        float sumOfSquares = 0.0f;

        for (int ch = 0; ch < numChannels; ++ch)
        {
            const auto x = channels[ch][i];
            peak = juce::jmax (peak, std::abs (x));
            sumOfSquares += x * x;
        }

        const auto e = sumOfSquares / channelCount;
        // A NaN compares false and therefore takes the falling coefficient.
        const auto c = e > meanSquare ? coef[0] : coef[1];
        meanSquare += (e - meanSquare) * c;

        if (peak >= 1.0f)
            holdCounter = holdSamples;
        else if (holdCounter > 0)
            --holdCounter;
    }

    if (! std::isfinite (meanSquare))
        meanSquare = 0.0f;

    const auto rms = std::sqrt (juce::jmax (0.0f, meanSquare));
    levelDb.store (rms > 0.0f ? juce::jmax (20.0f * std::log10 (rms), floorDb) : floorDb, std::memory_order_relaxed);
    clip.store (holdCounter > 0, std::memory_order_relaxed);
}
