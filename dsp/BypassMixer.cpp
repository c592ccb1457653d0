/*
 * Delays the input by the latency in a ring so that each block's dry copy lines up with the
 * processed output, and blends towards that copy as bypass fades. prepare sizes the buffers for
 * the largest block and comes before push. For each block, push fills dry; then outputDry replaces
 * the block or crossfade blends it. resumes reports once that the processing stood still.
 */
#include "BypassMixer.h"

#include <algorithm>
#include <cmath>

void BypassMixer::prepare (const juce::dsp::ProcessSpec& spec, int newDelaySamples, bool bypassed)
{
    const auto numChannels = static_cast<int> (spec.numChannels);
    const auto maxBlockSize = static_cast<int> (spec.maximumBlockSize);
    delaySamples = newDelaySamples;

    // setSize keeps the memory of a buffer that is already large enough.
    ring.setSize (numChannels, delaySamples + 1, false, false, true);
    ring.clear();
    dry.setSize (numChannels, maxBlockSize, false, false, true);
    dry.clear();
    writePosition = 0;

    ramp.assign (static_cast<size_t> (maxBlockSize), 0.0f);
    // At 48 kHz the 15 ms fade takes 720 samples.
    mix.reset (static_cast<int> (std::floor (fadeSeconds * spec.sampleRate)));
    mix.setCurrentAndTargetValue (bypassed ? 1.0f : 0.0f);
    fullyBypassed = false;
}

void BypassMixer::reset() noexcept
{
    // A mixer that has not been prepared has no ring to clear.
    if (ring.getNumSamples() > 0)
    {
        ring.clear();
        writePosition = 0;
    }
}

bool BypassMixer::fits (int numChannels, int numSamples) const noexcept
{
    // The ring needs only enough channels, because it wraps; dry and ramp must hold the whole
    // block.
    return ring.getNumChannels() >= numChannels && dry.getNumChannels() >= numChannels
           && dry.getNumSamples() >= numSamples && static_cast<int> (ramp.size()) >= numSamples;
}

// The ring holds the last delaySamples + 1 input samples: a frame's delayed sample is either the
// ring's oldest or an input sample of the same block, so both parts are plain copies.
void BypassMixer::push (const juce::AudioBuffer<float>& buffer, int numChannels, int numSamples) noexcept
{
    const auto ringLength = ring.getNumSamples();
    const auto fromRing = juce::jmin (delaySamples, numSamples);
    // Example with a delay of 64, a block of 512 and a ring of 65: dry takes 64 samples from the
    // ring, then input 0 to 447. Only input 447 to 511 (65 samples) is written to the ring, since
    // earlier samples would be overwritten anyway.
    const auto firstKept = juce::jmax (0, numSamples - ringLength);

    for (int ch = 0; ch < numChannels; ++ch)
    {
        const auto* in = buffer.getReadPointer (ch);
        auto* line = ring.getWritePointer (ch);
        auto* out = dry.getWritePointer (ch);

        auto oldest = writePosition + 1 == ringLength ? 0 : writePosition + 1;
        for (int i = 0; i < fromRing; ++i)
        {
            out[i] = line[oldest];
            if (++oldest == ringLength)
                oldest = 0;
        }

        // The rest of the dry block is this block's own input shifted by delaySamples; a block no
        // longer than the delay has none.
        std::copy (in, in + (numSamples - fromRing), out + fromRing);

        auto write = (writePosition + firstKept) % ringLength;
        for (int i = firstKept; i < numSamples; ++i)
        {
            line[write] = in[i];
            if (++write == ringLength)
                write = 0;
        }
    }

    // The position ends on the slot of the oldest kept input, so the next block's read starts one
    // slot past it, at the input exactly delaySamples back.
    writePosition = (writePosition + numSamples) % ringLength;
}

void BypassMixer::outputDry (juce::AudioBuffer<float>& buffer, int numChannels, int numSamples) noexcept
{
    for (int ch = 0; ch < numChannels; ++ch)
        buffer.copyFrom (ch, 0, dry, ch, 0, numSamples);

    // The flag makes the next resumes call return true, so the caller restarts the standing
    // processing.
    fullyBypassed = true;
}

bool BypassMixer::resumes() noexcept
{
    const auto resuming = fullyBypassed;
    fullyBypassed = false;
    return resuming;
}

void BypassMixer::crossfade (juce::AudioBuffer<float>& buffer, int numChannels, int numSamples) noexcept
{
    // The fade is drawn once per frame and shared by every channel, so all channels fade in step;
    // 0 keeps the processed signal and 1 gives the dry one.
    for (int i = 0; i < numSamples; ++i)
        ramp[static_cast<size_t> (i)] = mix.getNextValue();

    for (int ch = 0; ch < numChannels; ++ch)
    {
        auto* out = buffer.getWritePointer (ch);
        const auto* dryIn = dry.getReadPointer (ch);

        for (int i = 0; i < numSamples; ++i)
            out[i] += (dryIn[i] - out[i]) * ramp[static_cast<size_t> (i)];
    }
}
