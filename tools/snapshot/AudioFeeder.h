#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

/** Plays the part of a host's audio thread at real-time pace: a guitar-like tone whose level
    swells from near silence into clipping, so that every meter LED and lamp keeps moving. With an
    automated parameter it also sweeps that parameter across its range, as host automation would. */
class AudioFeeder final : public juce::Thread
{
public:
    /** The automated parameter goes from one end of its range to the other and back in this time. */
    static constexpr double sweepPeriodSeconds = 14.0;

    AudioFeeder (juce::AudioProcessor& processorToFeed, juce::RangedAudioParameter* automatedParameter,
                 double sampleRate, int blockSize);
    ~AudioFeeder() override;

    void run() override;

private:
    void fillBlock (double timeSeconds);

    juce::AudioProcessor& processor;
    juce::RangedAudioParameter* automated;
    const double sampleRate;
    juce::AudioBuffer<float> buffer;
    juce::MidiBuffer midi;
    double phase = 0.0;
};
