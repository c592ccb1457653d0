#include "PluginProcessor.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace
{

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

// The host's own bypass: the input delayed by the reported latency, so that a bypassed track stays
// aligned with the others after the host's compensation, and continuous with the crossfaded bypass.
void AmbrelAcousticAudioProcessor::passDelayedDry (juce::AudioBuffer<float>& buffer) noexcept
{
    const auto numChannels = buffer.getNumChannels();
    const auto numSamples = buffer.getNumSamples();

    if (numChannels == 0 || numSamples == 0 || numChannels > preparedChannels)
        return;

    if (bypassMixer.fits (numChannels, numSamples))
    {
        bypassMixer.push (buffer, numChannels, numSamples);
        bypassMixer.outputDry (buffer, numChannels, numSamples);
    }

    meters.measureUnchanged (buffer);
    meters.publishGainReduction (0.0f);
}

void AmbrelAcousticAudioProcessor::processChunk (juce::AudioBuffer<float>& buffer) noexcept
{
    const auto numChannels = buffer.getNumChannels();
    const auto numSamples = buffer.getNumSamples();

    if (numChannels == 0 || numSamples == 0 || numChannels > preparedChannels)
        return;

    const auto bypassOn = parameters.bypassOn();
    const auto dryFits = bypassMixer.fits (numChannels, numSamples);

    if (! dryFits && bypassOn)
    {
        meters.measureUnchanged (buffer);
        return;
    }

    if (dryFits)
    {
        bypassMixer.push (buffer, numChannels, numSamples);
        bypassMixer.setBypassed (bypassOn);

        if (bypassOn && ! bypassMixer.isFading())
        {
            bypassMixer.outputDry (buffer, numChannels, numSamples);
            meters.measureUnchanged (buffer);
            meters.publishGainReduction (0.0f);
            return;
        }

        if (bypassMixer.resumes())
        {
            resetDspState();
            snapParametersToCurrent();
        }
    }

    const auto settings = parameters.next (numSamples);

    inputLevel.process (buffer, numChannels, numSamples, settings.inGainDb);
    meters.keepInput (buffer, numChannels, numSamples);

    runChain (juce::dsp::AudioBlock<float> (buffer), settings);

    outputLevel.process (buffer, numChannels, numSamples, settings.outGainDb);

    if (dryFits && bypassMixer.isFading())
        bypassMixer.crossfade (buffer, numChannels, numSamples);

    silenceIfBlownUp (buffer, numChannels, numSamples);
    meters.measureOutput (buffer);
}

void AmbrelAcousticAudioProcessor::runChain (const juce::dsp::AudioBlock<float>& block,
                                             const ChainParameters::Settings& settings) noexcept
{
    const auto run = [&] (auto& stage) { stage.process (block, settingsOf (stage, settings)); };

    run (inputStage);
    run (saturation);

    if (settings.compressorFirst)
        run (compressor);

    run (toneControls);

    if (! settings.compressorFirst)
        run (compressor);

    meters.publishGainReduction (compressor.getGainReductionDb());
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
