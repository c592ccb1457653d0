/*
 * Runs the feeder thread's loop. Each pass sets the automated parameter, fills one block with the
 * swelling tone, hands it to processBlock, then sleeps until the next block's scheduled time. Time
 * is taken from that schedule rather than the clock, so the tone and the sweep stay smooth despite
 * jitter in the sleeps.
 */
#include "AudioFeeder.h"

namespace
{
constexpr double toneHz = 196.0;
constexpr double swellSeconds = 5.0;
} // namespace

AudioFeeder::AudioFeeder (juce::AudioProcessor& processorToFeed, juce::RangedAudioParameter* automatedParameter,
                          double rate, int blockSize) :
    Thread ("Audio feeder"),
    processor (processorToFeed), automated (automatedParameter), sampleRate (rate), buffer (2, blockSize)
{
}

// Waits up to two seconds for run() to see threadShouldExit and leave its loop.
AudioFeeder::~AudioFeeder() { stopThread (2000); }

void AudioFeeder::run()
{
    // E.g. 256 samples at 48 kHz make a block of 5.33 ms.
    const auto blockMs = 1000.0 * buffer.getNumSamples() / sampleRate;
    const auto start = juce::Time::getMillisecondCounterHiRes();
    auto nextBlock = start;

    while (! threadShouldExit())
    {
        const auto elapsedSeconds = (nextBlock - start) / 1000.0;

        // A triangle sweep across the whole range.
        if (automated != nullptr)
            automated->setValueNotifyingHost (
                static_cast<float> (std::abs (std::fmod (elapsedSeconds / (sweepPeriodSeconds / 2.0), 2.0) - 1.0)));

        fillBlock (elapsedSeconds);
        processor.processBlock (buffer, midi);

        // Deadlines count from the start time, so lateness does not build up; a late block is
        // followed at once, without a sleep.
        nextBlock += blockMs;
        const auto wait = nextBlock - juce::Time::getMillisecondCounterHiRes();

        if (wait > 0.0)
            juce::Thread::sleep (static_cast<int> (wait));
    }
}

void AudioFeeder::fillBlock (double timeSeconds)
{
    // From about -60 dB up to peaks of 1.2, so that every LED and the clip lamp take part.
    const auto swell = 0.5 - 0.5 * std::cos (juce::MathConstants<double>::twoPi * timeSeconds / swellSeconds);
    // swell runs from 0 to 1 and back every 5 s, so 0.001 × 1200^swell spans 0.001 to 1.2.
    const auto amplitude = static_cast<float> (0.001 * std::pow (1200.0, swell));
    const auto increment = juce::MathConstants<double>::twoPi * toneHz / sampleRate;

    for (int i = 0; i < buffer.getNumSamples(); ++i)
    {
        const auto sample = amplitude * static_cast<float> (std::sin (phase) + 0.3 * std::sin (3.0 * phase));
        // Wrapping keeps the phase small, so sin() keeps its precision on long runs.
        phase = std::fmod (phase + increment, juce::MathConstants<double>::twoPi);

        // Each channel gets the same sample.
        for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
            buffer.setSample (channel, i, sample);
    }
}
