#pragma once

#include <benchmark/benchmark.h>
#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_dsp/juce_dsp.h>

#include <cmath>
#include <vector>

/** Realistic inputs for the DSP benchmarks, and the per-sample cost they report. */
namespace bench_signals
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;

/** What the units are prepared with: two channels at the rate, in blocks of blockSize. */
inline juce::dsp::ProcessSpec spec() { return { sampleRate, static_cast<juce::uint32> (blockSize), 2 }; }

/** A few partials of a plucked string at a moderate level. */
inline std::vector<float> programme (int numSamples = blockSize)
{
    std::vector<float> samples (static_cast<size_t> (numSamples));
    for (int i = 0; i < numSamples; ++i)
    {
        const auto t = i / sampleRate;
        samples[static_cast<size_t> (i)] =
            static_cast<float> (0.3 * std::sin (2.0 * M_PI * 196.0 * t) + 0.15 * std::sin (2.0 * M_PI * 1250.0 * t)
                                + 0.05 * std::sin (2.0 * M_PI * 3121.0 * t));
    }
    return samples;
}

/** The programme on the left and inverted on the right, as the JUCE-class benchmarks feed it. */
inline void fillStereo (juce::AudioBuffer<float>& buffer, const std::vector<float>& programme)
{
    for (int i = 0; i < buffer.getNumSamples(); ++i)
    {
        buffer.setSample (0, i, programme[(size_t) i]);
        buffer.setSample (1, i, -programme[(size_t) i]);
    }
}

/** Reports "per_sample": time per sample per channel. */
inline void reportPerSample (benchmark::State& state, int samplesPerIteration)
{
    state.counters["per_sample"] = benchmark::Counter (
        samplesPerIteration, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
} // namespace bench_signals
