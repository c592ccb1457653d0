#pragma once

#include "../dsp/RmsClipFollower.h"
#include "MeterValues.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <atomic>

/** The input and output level meters and the compressor's gain-reduction reading. The audio
    thread measures and publishes; any thread reads. */
class Meters
{
public:
    void prepare (double sampleRate, int maxBlockSize);

    /** Measures a block whose input and output are the same samples: bypassed or passed through. */
    void measureUnchanged (const juce::AudioBuffer<float>& buffer) noexcept;

    /** Keeps the block's input (at most two channels) to be measured with the output by
        measureOutput, in one pass; a block longer than prepared is measured at once instead. */
    void keepInput (const juce::AudioBuffer<float>& buffer, int numChannels, int numSamples) noexcept;
    void measureOutput (const juce::AudioBuffer<float>& buffer) noexcept;

    void publishGainReduction (float db) noexcept { gainReductionDb.store (db, std::memory_order_relaxed); }

    MeterValues read() const noexcept;

    /** Publishes values as if the audio had left them: for still pictures of the panel. */
    void show (const MeterValues& values) noexcept;

private:
    RmsClipFollower input, output;
    std::atomic<float> gainReductionDb { 0.0f };

    juce::AudioBuffer<float> keptInput;
    int keptChannels = 0, keptSamples = 0;
};
