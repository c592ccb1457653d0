#include "PluginProcessor.h"

#include "../dsp/DecibelGain.h"
#include "../dsp/FloatComparison.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace
{

void setTargetUnlessNearlyEqual (juce::SmoothedValue<float>& smoother, float target) noexcept
{
    if (! nearlyEqual (smoother.getTargetValue(), target))
        smoother.setTargetValue (target);
}

/** True when every sample's magnitude is at most bound, false for any NaN or infinity. Compared
    as integers (the magnitude's bits, which order like the magnitudes and put NaN above
    infinity), so that the loop needs no branch and no floating-point comparison. */
bool allWithin (const float* samples, int numSamples, float bound) noexcept
{
    constexpr std::int32_t magnitudeBits = 0x7fffffff;
    std::int32_t largest = 0;

    for (int i = 0; i < numSamples; ++i)
    {
        std::int32_t bits;
        std::memcpy (&bits, samples + i, sizeof bits);
        largest = std::max (largest, bits & magnitudeBits);
    }

    std::int32_t boundBits;
    std::memcpy (&boundBits, &bound, sizeof boundBits);
    return largest <= boundBits;
}
} // namespace

template <typename ProcessChunk>
void AmbrelAcousticAudioProcessor::forEachPreparedChunk (juce::AudioBuffer<float>& buffer,
                                                         ProcessChunk&& process) noexcept
{
    for (auto ch = getTotalNumInputChannels(); ch < buffer.getNumChannels(); ++ch)
        buffer.clear (ch, 0, buffer.getNumSamples());

    const auto numSamples = buffer.getNumSamples();

    if (maxBlockSize < 1 || numSamples <= maxBlockSize)
    {
        process (buffer);
        return;
    }

    // Hosts may deliver more than they announced: work through views of at most the prepared size.
    for (int position = 0; position < numSamples; position += maxBlockSize)
    {
        const auto length = juce::jmin (maxBlockSize, numSamples - position);
        juce::AudioBuffer<float> view (buffer.getArrayOfWritePointers(), buffer.getNumChannels(), position, length);
        process (view);
    }
}

void AmbrelAcousticAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    juce::ScopedNoDenormals noDenormals;
    forEachPreparedChunk (buffer, [this] (juce::AudioBuffer<float>& chunk) { processChunk (chunk); });
}

void AmbrelAcousticAudioProcessor::processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    juce::ScopedNoDenormals noDenormals;
    forEachPreparedChunk (buffer, [this] (juce::AudioBuffer<float>& chunk) { passDelayedDry (chunk); });
}

bool AmbrelAcousticAudioProcessor::dryPathFits (int numChannels, int numSamples) const noexcept
{
    return dryRing.getNumChannels() >= numChannels && dryBuffer.getNumChannels() >= numChannels
           && dryBuffer.getNumSamples() >= numSamples && static_cast<int> (bypassRamp.size()) >= numSamples;
}

// The host's own bypass: the input delayed by the reported latency, so that a bypassed track stays
// aligned with the others after the host's compensation, and continuous with the crossfaded bypass.
void AmbrelAcousticAudioProcessor::passDelayedDry (juce::AudioBuffer<float>& buffer) noexcept
{
    const auto numChannels = buffer.getNumChannels();
    const auto numSamples = buffer.getNumSamples();

    if (numChannels == 0 || numSamples == 0 || numChannels > preparedChannels)
        return;

    if (dryPathFits (numChannels, numSamples))
    {
        writeDryPath (buffer, numChannels, numSamples);

        for (int ch = 0; ch < numChannels; ++ch)
            buffer.copyFrom (ch, 0, dryBuffer, ch, 0, numSamples);

        wasFullyBypassed = true;
    }

    RmsClipFollower::processPair (inputFollower, buffer, outputFollower, buffer);
    compressor.gainReductionDb.store (0.0f, std::memory_order_relaxed);
}

void AmbrelAcousticAudioProcessor::processChunk (juce::AudioBuffer<float>& buffer) noexcept
{
    const auto numChannels = buffer.getNumChannels();
    const auto numSamples = buffer.getNumSamples();

    if (numChannels == 0 || numSamples == 0 || numChannels > preparedChannels)
        return;

    const auto bypassOn = read (raw.bypass) > 0.5f;

    const auto dryFits = dryPathFits (numChannels, numSamples);

    if (! dryFits && bypassOn)
    {
        RmsClipFollower::processPair (inputFollower, buffer, outputFollower, buffer);
        return;
    }

    if (dryFits)
    {
        writeDryPath (buffer, numChannels, numSamples);

        bypassMix.setTargetValue (bypassOn ? 1.0f : 0.0f);

        if (bypassOn && ! bypassMix.isSmoothing())
        {
            for (int ch = 0; ch < numChannels; ++ch)
                buffer.copyFrom (ch, 0, dryBuffer, ch, 0, numSamples);

            RmsClipFollower::processPair (inputFollower, buffer, outputFollower, buffer);
            compressor.gainReductionDb.store (0.0f, std::memory_order_relaxed);
            wasFullyBypassed = true;
            return;
        }

        if (wasFullyBypassed)
        {
            resetDspState();
            snapParametersToCurrent();
            wasFullyBypassed = false;
        }
    }

    setTargetUnlessNearlyEqual (inGainDb, read (raw.inGain));
    setTargetUnlessNearlyEqual (outGainDb, read (raw.outGain));

    const auto inDb = inGainDb.skip (numSamples);
    const auto outDb = outGainDb.skip (numSamples);
    const auto settings = readChainSettings (numSamples);

    const auto inGain = DecibelGain::ofLevel (inDb);
    applyLinearGainRamp (buffer, numChannels, numSamples, lastInGain, inGain);
    lastInGain = inGain;

    // The input is metered together with the output at the end of the block, from a copy.
    const auto meteredChannels = juce::jmin (numChannels, meteredInput.getNumChannels());
    const auto inputKept = meteredChannels > 0 && numSamples <= meteredInput.getNumSamples();

    if (inputKept)
        for (int ch = 0; ch < meteredChannels; ++ch)
            meteredInput.copyFrom (ch, 0, buffer, ch, 0, numSamples);
    else
        inputFollower.process (buffer);

    processToneChain (buffer, numChannels, numSamples, settings);

    const auto outGain = DecibelGain::ofLevel (outDb);
    applyLinearGainRamp (buffer, numChannels, numSamples, lastOutGain, outGain);
    lastOutGain = outGain;

    if (dryFits && bypassMix.isSmoothing())
        applyBypassCrossfade (buffer, numChannels, numSamples);

    silenceIfBlownUp (buffer, numChannels, numSamples);

    if (inputKept)
    {
        const juce::AudioBuffer<float> input (meteredInput.getArrayOfWritePointers(), meteredChannels, numSamples);
        RmsClipFollower::processPair (inputFollower, input, outputFollower, buffer);
    }
    else
    {
        outputFollower.process (buffer);
    }
}

// The chain's parameters, each read once per sub-block; the tone controls advanced by their
// smoothers to the sub-block's value.
AmbrelAcousticAudioProcessor::ChainSettings AmbrelAcousticAudioProcessor::readChainSettings (int numSamples) noexcept
{
    setTargetUnlessNearlyEqual (cuerpoDb, read (raw.cuerpo));
    setTargetUnlessNearlyEqual (focoDb, read (raw.foco));
    setTargetUnlessNearlyEqual (brilloDb, read (raw.brillo));
    setTargetUnlessNearlyEqual (maderaDb, read (raw.madera));

    ChainSettings settings;
    settings.tone.cuerpoDb = cuerpoDb.skip (numSamples);
    settings.tone.maderaDb = maderaDb.skip (numSamples);
    settings.tone.focoDb = focoDb.skip (numSamples);
    settings.tone.brilloDb = brilloDb.skip (numSamples);
    settings.inputChoice = readChoice (raw.inputSource);
    settings.hpfChoice = readChoice (raw.hpfState);
    settings.lpfChoice = readChoice (raw.lpfState);
    settings.compressorAmount = read (raw.compresor);
    settings.compressorFirst = readChoice (raw.compRouting, 1) == 0;
    return settings;
}

// The dry path is the input delayed by dryDelaySamples, through a ring that holds the last
// dryDelaySamples + 1 input samples: a frame's delayed sample is either the ring's oldest or an
// input sample of the same block, so both parts are plain copies.
void AmbrelAcousticAudioProcessor::writeDryPath (const juce::AudioBuffer<float>& buffer, int numChannels,
                                                 int numSamples) noexcept
{
    const auto ringLength = dryRing.getNumSamples();
    const auto fromRing = juce::jmin (dryDelaySamples, numSamples);
    const auto firstKept = juce::jmax (0, numSamples - ringLength);

    for (int ch = 0; ch < numChannels; ++ch)
    {
        const auto* in = buffer.getReadPointer (ch);
        auto* ring = dryRing.getWritePointer (ch);
        auto* dry = dryBuffer.getWritePointer (ch);

        auto oldest = dryWritePos + 1 == ringLength ? 0 : dryWritePos + 1;
        for (int i = 0; i < fromRing; ++i)
        {
            dry[i] = ring[oldest];
            if (++oldest == ringLength)
                oldest = 0;
        }

        std::copy (in, in + (numSamples - fromRing), dry + fromRing);

        auto write = (dryWritePos + firstKept) % ringLength;
        for (int i = firstKept; i < numSamples; ++i)
        {
            ring[write] = in[i];
            if (++write == ringLength)
                write = 0;
        }
    }

    dryWritePos = (dryWritePos + numSamples) % ringLength;
}

void AmbrelAcousticAudioProcessor::applyBypassCrossfade (juce::AudioBuffer<float>& buffer, int numChannels,
                                                         int numSamples) noexcept
{
    for (int i = 0; i < numSamples; ++i)
        bypassRamp[static_cast<size_t> (i)] = bypassMix.getNextValue();

    for (int ch = 0; ch < numChannels; ++ch)
    {
        auto* out = buffer.getWritePointer (ch);
        const auto* dry = dryBuffer.getReadPointer (ch);

        for (int i = 0; i < numSamples; ++i)
            out[i] += (dry[i] - out[i]) * bypassRamp[static_cast<size_t> (i)];
    }
}

bool AmbrelAcousticAudioProcessor::silenceIfBlownUp (juce::AudioBuffer<float>& buffer, int numChannels,
                                                     int numSamples) noexcept
{
    if (buffer.hasBeenCleared())
        return false;

    for (int ch = 0; ch < numChannels; ++ch)
    {
        const auto* samples = buffer.getReadPointer (ch);

        // Samples of at most half the limit keep the RMS below it however the sum rounds, so only
        // a block that might be blown up pays for the sum, whose rounding is then the one that
        // decides.
        if (allWithin (samples, numSamples, static_cast<float> (safetyRmsLimit / 2)))
            continue;

        double sumOfSquares = 0.0;
        for (int i = 0; i < numSamples; ++i)
            sumOfSquares += static_cast<double> (samples[i]) * static_cast<double> (samples[i]);

        const auto rms = std::sqrt (sumOfSquares / numSamples);

        if (! std::isfinite (rms) || rms > safetyRmsLimit)
        {
            buffer.clear();
            resetDspState();
            snapParametersToCurrent();
            return true;
        }
    }

    return false;
}

void AmbrelAcousticAudioProcessor::applyLinearGainRamp (juce::AudioBuffer<float>& buffer, int numChannels,
                                                        int numSamples, float startGain, float endGain) noexcept
{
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
