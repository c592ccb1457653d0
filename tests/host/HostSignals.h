#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <vector>

/** Signals for the host tests and what they measure in the hosted plug-in's output. The host tests
    build JUCE as a host, so they cannot share the plug-in-side test helpers. */
namespace host_signals
{
/** A sine in every channel. */
juce::AudioBuffer<float> sineBuffer (double frequencyHz, double sampleRate, int numChannels, int numSamples,
                                     float amplitude);

/** Deterministic white noise, different in every channel: its samples identify their position. */
juce::AudioBuffer<float> noiseBuffer (int numChannels, int numSamples, float amplitude, juce::int64 seed);

/** Largest |x| over a range of every channel. */
float peakOf (const juce::AudioBuffer<float>& buffer, int start, int length);

/** RMS over a range, across all channels. */
double rmsOf (const juce::AudioBuffer<float>& buffer, int start, int length);

int countNonFinite (const juce::AudioBuffer<float>& buffer);
int countNonFinite (const juce::AudioBuffer<float>& buffer, int start, int length);

/** Non-zero samples too small for a normal float: they cost CPU in every following filter. */
int countDenormals (const juce::AudioBuffer<float>& buffer);

/** Largest |a - b| over the samples both buffers have; infinity where either is not finite. */
float largestDifference (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b);

/** The buffer's channels as plain sample vectors, from start to end. */
std::vector<std::vector<float>> channelsOf (const juce::AudioBuffer<float>& buffer, int start, int end);
} // namespace host_signals
