/*
 * Follows a smoothed mean square of the first one or two channels and a countdown that holds the
 * clip flag after full scale, publishing both once per block. process and processPair copy the
 * members into a Running value with running(), step it once per sample, then hand it to finish(),
 * which keeps the state and stores levelDb and clip. prepare must come first: it sets the
 * coefficients and the hold length from the rate, then resets.
 */
#include "RmsClipFollower.h"

#include "LevelMaths.h"
#include "OnePoleCoefficient.h"

#include <cmath>

void RmsClipFollower::prepare (const juce::dsp::ProcessSpec& spec)
{
    const auto sampleRate = spec.sampleRate;
    const auto fs = static_cast<float> (sampleRate);

    // coef[0] is the rise and coef[1] the fall; running() passes them in that order.
    coef[0] = onePoleCoefficient<OnePoleForm::oneMinusExp> (riseSeconds, fs);
    coef[1] = onePoleCoefficient<OnePoleForm::oneMinusExp> (fallSeconds, fs);
    // At 48 kHz, 1.5 s gives a hold of 72000 samples.
    holdSamples = static_cast<int> (clipHoldSeconds * sampleRate);
    reset();
}

void RmsClipFollower::reset() noexcept
{
    meanSquare = 0.0f;
    holdCounter = 0;
    levelDb.store (floorDb, std::memory_order_relaxed);
    clip.store (false, std::memory_order_relaxed);
}

RmsClipFollower::Channels::Channels (const juce::AudioBuffer<float>& buffer) noexcept :
    count (juce::jmin (buffer.getNumChannels(), 2)), countAsFloat (static_cast<float> (count))
{
    pointers[0] = count > 0 ? buffer.getReadPointer (0) : nullptr;
    // With one channel the second pointer repeats the first, but step reads only count channels.
    pointers[1] = count > 1 ? buffer.getReadPointer (1) : pointers[0];
}

[[gnu::always_inline]] inline void RmsClipFollower::Running::step (const Channels& channels, int i) noexcept
{
    float peak = 0.0f;
    float sumOfSquares = 0.0f;

    for (int ch = 0; ch < channels.count; ++ch)
    {
        const auto x = channels.pointers[ch][i];
        peak = juce::jmax (peak, std::abs (x));
        sumOfSquares += x * x;
    }

    // Power averaged over the channels read: a stereo pair at 1.0 and 0.0 gives e = 0.5.
    const auto e = sumOfSquares / channels.countAsFloat;
    // A NaN compares false and therefore takes the falling coefficient.
    const auto c = e > meanSquare ? rise : fall;
    // With meanSquare 0.1 and e 0.5 the rise applies, moving the mean by 0.4 times rise.
    meanSquare += (e - meanSquare) * c;

    // Any sample at full scale reloads the whole hold, so the flag stays set holdSamples after the
    // last one.
    if (peak >= 1.0f)
        holdCounter = holdSamples;
    else if (holdCounter > 0)
        --holdCounter;
}

RmsClipFollower::Running RmsClipFollower::running() const noexcept
{
    return { meanSquare, holdCounter, coef[0], coef[1], holdSamples };
}

void RmsClipFollower::finish (const Running& state) noexcept
{
    // A non-finite mean square would persist through the recursion, so it restarts from zero.
    meanSquare = std::isfinite (state.meanSquare) ? state.meanSquare : 0.0f;
    holdCounter = state.holdCounter;

    const auto rms = std::sqrt (juce::jmax (0.0f, meanSquare));
    // Zero level, or a level below floorDb, publishes floorDb.
    levelDb.store (rms > 0.0f ? juce::jmax (20.0f * LevelMaths::log10 (rms), floorDb) : floorDb,
                   std::memory_order_relaxed);
    clip.store (holdCounter > 0, std::memory_order_relaxed);
}

void RmsClipFollower::process (const juce::AudioBuffer<float>& buffer) noexcept
{
    const Channels channels (buffer);
    const auto numSamples = buffer.getNumSamples();

    // An empty block leaves the state and the published values as they were.
    if (channels.count <= 0 || numSamples <= 0)
        return;

    auto state = running();

    for (int i = 0; i < numSamples; ++i)
        state.step (channels, i);

    finish (state);
}

void RmsClipFollower::processPair (RmsClipFollower& first, const juce::AudioBuffer<float>& firstBuffer,
                                   RmsClipFollower& second, const juce::AudioBuffer<float>& secondBuffer) noexcept
{
    const Channels firstChannels (firstBuffer), secondChannels (secondBuffer);
    const auto numSamples = firstBuffer.getNumSamples();

    // Empty or unequal buffers fall back to separate process calls, each handling its own case.
    if (firstChannels.count <= 0 || secondChannels.count <= 0 || numSamples <= 0
        || numSamples != secondBuffer.getNumSamples())
    {
        first.process (firstBuffer);
        second.process (secondBuffer);
        return;
    }

    auto firstState = first.running();
    auto secondState = second.running();

    // Interleaving the two independent recursions lets each one's latency hide behind the other's.
    for (int i = 0; i < numSamples; ++i)
    {
        firstState.step (firstChannels, i);
        secondState.step (secondChannels, i);
    }

    first.finish (firstState);
    second.finish (secondState);
}
