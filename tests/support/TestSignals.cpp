/*
 * Generates sine test signals and measures buffers: RMS, the amplitude at one frequency, the
 * largest sample-to-sample step and decibels, along with copying a signal into every channel of a
 * buffer.
 */
#include "TestSignals.h"

#include <cmath>

namespace test_signals
{
std::vector<float> sine (double frequencyHz, double sampleRate, int numSamples, float amplitude, double phase)
{
    std::vector<float> samples (static_cast<size_t> (numSamples));
    for (int i = 0; i < numSamples; ++i)
        samples[static_cast<size_t> (i)] =
            amplitude * static_cast<float> (std::sin (2.0 * M_PI * frequencyHz * i / sampleRate + phase));
    return samples;
}

double rms (const float* samples, int numSamples)
{
    double sum = 0.0;
    for (int i = 0; i < numSamples; ++i)
        sum += static_cast<double> (samples[i]) * samples[i];
    // An empty range gives 0 rather than dividing by zero.
    return numSamples > 0 ? std::sqrt (sum / numSamples) : 0.0;
}

double amplitudeAt (const float* samples, int numSamples, double frequencyHz, double sampleRate)
{
    double sinSum = 0.0, cosSum = 0.0;
    for (int i = 0; i < numSamples; ++i)
    {
        const auto phase = 2.0 * M_PI * frequencyHz * i / sampleRate;
        sinSum += samples[i] * std::sin (phase);
        cosSum += samples[i] * std::cos (phase);
    }
    // A sine of amplitude a over whole periods gives a projection of magnitude a N / 2, hence the
    // factor 2 / N.
    return 2.0 * std::hypot (sinSum, cosSum) / numSamples;
}

double toDb (double linear) { return 20.0 * std::log10 (linear); }

float largestStep (const float* samples, int numSamples)
{
    float largest = 0.0f;
    for (int i = 1; i < numSamples; ++i)
        largest = std::max (largest, std::abs (samples[i] - samples[i - 1]));
    return largest;
}

void fill (juce::AudioBuffer<float>& buffer, const std::vector<float>& samples, int offset)
{
    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            buffer.setSample (ch, i, samples[static_cast<size_t> (offset + i)]);
}
} // namespace test_signals
