#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_dsp/juce_dsp.h>

#include <vector>

/** Signal generators and measurements for tests that judge audio by its output. */
namespace test_signals
{
/** What a DSP unit is prepared with: the rate, and blocks of up to maxBlockSize frames. */
inline juce::dsp::ProcessSpec spec (double sampleRate, int numChannels = 2, int maxBlockSize = 512)
{
    return { sampleRate, static_cast<juce::uint32> (maxBlockSize), static_cast<juce::uint32> (numChannels) };
}

std::vector<float> sine (double frequencyHz, double sampleRate, int numSamples, float amplitude, double phase = 0.0);

double rms (const float* samples, int numSamples);

/** Amplitude of the component at frequencyHz, by projection onto a sine and a cosine.
    Exact for a whole number of periods, close for long windows otherwise. */
double amplitudeAt (const float* samples, int numSamples, double frequencyHz, double sampleRate);

double toDb (double linear);

/** Largest absolute sample-to-sample difference. */
float largestStep (const float* samples, int numSamples);

/** Fills every channel of the buffer with the same samples, starting at offset. */
void fill (juce::AudioBuffer<float>& buffer, const std::vector<float>& samples, int offset = 0);
} // namespace test_signals
