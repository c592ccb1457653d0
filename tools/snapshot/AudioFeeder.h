#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

/** Plays the part of a host's audio and automation threads at real-time pace: a guitar-like
    tone whose level swells from near silence into clipping, and an input-gain automation sweep,
    so that the editor's meters, lamps and tube glow keep moving. */
class AudioFeeder final : public juce::Thread
{
public:
    AudioFeeder (juce::AudioProcessor& processorToFeed, juce::RangedAudioParameter& inputGain, double sampleRate,
                 int blockSize);
    ~AudioFeeder() override;

    void run() override;

private:
    void fillBlock (double timeSeconds);

    juce::AudioProcessor& processor;
    juce::RangedAudioParameter& inputGain;
    const double sampleRate;
    juce::AudioBuffer<float> buffer;
    juce::MidiBuffer midi;
    double phase = 0.0;
};
