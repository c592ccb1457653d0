/*
 * Builds repeatable test signals and measures audio buffers for the host tests. The two generators
 * return new buffers filled with a sine or seeded noise. The measures only read a sample range of
 * every channel and return one number, a count or plain vectors. Callers must keep start and
 * length inside the buffer, since no measure checks them.
 */
#include "HostSignals.h"

#include <cmath>
#include <limits>

namespace host_signals
{
juce::AudioBuffer<float> sineBuffer (double frequencyHz, double sampleRate, int numChannels, int numSamples,
                                     float amplitude)
{
    juce::AudioBuffer<float> buffer (numChannels, numSamples);
    for (int i = 0; i < numSamples; ++i)
    {
        // The phase comes from the sample index, so every buffer starts at zero phase; for
        // example, 1000 Hz at 48000 Hz repeats every 48 samples.
        const auto x =
            amplitude
            * static_cast<float> (std::sin (juce::MathConstants<double>::twoPi * frequencyHz * i / sampleRate));
        for (int ch = 0; ch < numChannels; ++ch)
            buffer.setSample (ch, i, x);
    }
    return buffer;
}

juce::AudioBuffer<float> noiseBuffer (int numChannels, int numSamples, float amplitude, juce::int64 seed)
{
    // The same seed always gives the same buffer, and each channel draws its own run of values
    // from the single generator.
    juce::Random random (seed);
    juce::AudioBuffer<float> buffer (numChannels, numSamples);
    for (int ch = 0; ch < numChannels; ++ch)
        for (int i = 0; i < numSamples; ++i)
            buffer.setSample (ch, i, amplitude * (2.0f * random.nextFloat() - 1.0f));
    return buffer;
}

float peakOf (const juce::AudioBuffer<float>& buffer, int start, int length)
{
    float peak = 0.0f;
    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
        peak = std::max (peak, buffer.getMagnitude (ch, start, length));
    return peak;
}

double rmsOf (const juce::AudioBuffer<float>& buffer, int start, int length)
{
    double sum = 0.0;
    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
        for (int i = start; i < start + length; ++i)
            sum += static_cast<double> (buffer.getSample (ch, i)) * buffer.getSample (ch, i);
    // The max with 1 keeps a zero length or a buffer with no channels from dividing by zero,
    // giving 0.
    return std::sqrt (sum / std::max (1, length * buffer.getNumChannels()));
}

int countNonFinite (const juce::AudioBuffer<float>& buffer, int start, int length)
{
    int count = 0;
    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
        for (int i = start; i < start + length; ++i)
            count += std::isfinite (buffer.getSample (ch, i)) ? 0 : 1;
    return count;
}

int countNonFinite (const juce::AudioBuffer<float>& buffer)
{
    return countNonFinite (buffer, 0, buffer.getNumSamples());
}

int countDenormals (const juce::AudioBuffer<float>& buffer)
{
    int count = 0;
    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            count += std::fpclassify (buffer.getSample (ch, i)) == FP_SUBNORMAL ? 1 : 0;
    return count;
}

float largestDifference (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
{
    float largest = 0.0f;
    const auto channels = std::min (a.getNumChannels(), b.getNumChannels());
    const auto samples = std::min (a.getNumSamples(), b.getNumSamples());
    for (int ch = 0; ch < channels; ++ch)
        for (int i = 0; i < samples; ++i)
        {
            const auto difference = std::abs (a.getSample (ch, i) - b.getSample (ch, i));
            // Infinity minus infinity is NaN, mapped to infinity; once reached, infinity stays the
            // result because max keeps it.
            largest = std::isnan (difference) ? std::numeric_limits<float>::infinity() : std::max (largest, difference);
        }
    return largest;
}
std::vector<std::vector<float>> channelsOf (const juce::AudioBuffer<float>& buffer, int start, int end)
{
    std::vector<std::vector<float>> channels;
    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
        channels.emplace_back (buffer.getReadPointer (ch) + start, buffer.getReadPointer (ch) + end);
    return channels;
}
} // namespace host_signals
