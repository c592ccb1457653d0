#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

namespace validation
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

/** dBFS of a level, with -inf for silence. */
juce::String decibelText (double level);

int countNonFinite (const juce::AudioBuffer<float>& buffer);
int countNonFinite (const juce::AudioBuffer<float>& buffer, int start, int length);

/** Non-zero samples too small for a normal float: they cost CPU in every following filter. */
int countDenormals (const juce::AudioBuffer<float>& buffer);

/** Largest |a - b| over the samples both buffers have. */
float largestDifference (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b);
} // namespace validation
