#include "../../processor/PluginProcessor.h"

#include <benchmark/benchmark.h>

#include <cmath>

// The whole plug-in on a realistic stereo signal with every stage in use: a line input, both
// filters, the compressor, all four tone controls away from 0 dB.

namespace
{
/** A strummed chord's partials with a slow swell, different on the two channels. */
juce::AudioBuffer<float> programme (double sampleRate, int numSamples)
{
    juce::AudioBuffer<float> buffer (2, numSamples);
    const double partials[] { 82.4, 123.5, 164.8, 246.9, 329.6, 659.3, 1318.5, 3121.0, 6600.0 };
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < numSamples; ++i)
        {
            const auto t = i / sampleRate;
            double x = 0.0;
            for (size_t k = 0; k < std::size (partials); ++k)
                x += 0.12 / (1.0 + k) * std::sin (2.0 * M_PI * partials[k] * t * (1.0 + 0.001 * ch) + k);
            buffer.setSample (ch, i, static_cast<float> (x * (0.6 + 0.4 * std::sin (2.0 * M_PI * 0.5 * t))));
        }
    return buffer;
}

void setParameter (AmbrelAcousticAudioProcessor& processor, const char* id, float value)
{
    auto* parameter = processor.apvts.getParameter (id);
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}

void allStagesActive (AmbrelAcousticAudioProcessor& processor)
{
    setParameter (processor, "INPUT_SOURCE", 1.0f);
    setParameter (processor, "HPF_STATE", 1.0f);
    setParameter (processor, "LPF_STATE", 1.0f);
    setParameter (processor, "COMPRESOR", 0.7f);
    setParameter (processor, "CUERPO", 3.0f);
    setParameter (processor, "MADERA", 4.0f);
    setParameter (processor, "FOCO", -2.5f);
    setParameter (processor, "BRILLO", 5.0f);
}

/** Every continuous control moving, as under dense automation: new values every block. */
void moveEveryControl (AmbrelAcousticAudioProcessor& processor, int block)
{
    const auto phase = static_cast<float> (block % 64) / 64.0f;
    const auto wave = std::sin (phase * juce::MathConstants<float>::twoPi);
    setParameter (processor, "IN_GAIN", 6.0f * wave);
    setParameter (processor, "OUT_GAIN", -3.0f * wave);
    setParameter (processor, "CUERPO", 3.0f + 4.0f * wave);
    setParameter (processor, "MADERA", 4.0f - 5.0f * wave);
    setParameter (processor, "FOCO", -2.5f + 6.0f * wave);
    setParameter (processor, "BRILLO", 5.0f * wave + 0.5f);
    setParameter (processor, "COMPRESOR", 0.5f + 0.3f * wave);
}

/** One second of audio per iteration through a processor with every stage active, prepared for
    preparedBlock and fed in pieces of pieceLength frames; beforePiece (automation) runs before
    each piece. */
template <typename BeforePiece>
void processInPieces (benchmark::State& state, double sampleRate, int preparedBlock, int pieceLength,
                      BeforePiece&& beforePiece)
{
    AmbrelAcousticAudioProcessor processor;
    allStagesActive (processor);
    processor.setRateAndBufferSizeDetails (sampleRate, preparedBlock);
    processor.prepareToPlay (sampleRate, preparedBlock);

    const auto numSamples = static_cast<int> (sampleRate);
    const auto source = programme (sampleRate, numSamples);
    juce::AudioBuffer<float> work (2, numSamples);
    juce::MidiBuffer midi;

    for (auto _ : state)
    {
        work.makeCopyOf (source, true);
        for (int start = 0; start < numSamples; start += pieceLength)
        {
            beforePiece (processor);
            juce::AudioBuffer<float> view (work.getArrayOfWritePointers(), 2, start,
                                           juce::jmin (pieceLength, numSamples - start));
            processor.processBlock (view, midi);
        }
        benchmark::DoNotOptimize (work.getReadPointer (0));
    }

    state.counters["realtime_x"] = benchmark::Counter (1.0, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["ns_per_frame"] = benchmark::Counter (
        numSamples * 1.0e-9, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void processPlugin (benchmark::State& state, bool moving)
{
    const auto blockSize = static_cast<int> (state.range (1));
    int block = 0;
    processInPieces (state, static_cast<double> (state.range (0)), blockSize, blockSize,
                     [&] (AmbrelAcousticAudioProcessor& processor)
                     {
                         if (moving)
                             moveEveryControl (processor, block++);
                     });
}

/** Host blocks of 512 frames with a parameter event every `spacing` frames, each cutting the block
    where it falls, as the CLAP build does with sample-accurate events: the cost of the resolution
    under automation as dense as it comes. */
void SplitAtEvents (benchmark::State& state)
{
    int event = 0;
    processInPieces (state, 48000.0, 512, static_cast<int> (state.range (0)),
                     [&] (AmbrelAcousticAudioProcessor& processor)
                     { setParameter (processor, "CUERPO", 3.0f + static_cast<float> (event++ % 64) * 0.1f); });
}

void AllStagesActive (benchmark::State& state) { processPlugin (state, false); }
void EveryControlMoving (benchmark::State& state) { processPlugin (state, true); }

void ratesAndBlocks (benchmark::internal::Benchmark* benchmark)
{
    benchmark->ArgNames ({ "rate", "block" })->Unit (benchmark::kMillisecond)->MinTime (1.0);
    for (const auto rate : { 44100, 48000, 96000 })
        for (const auto block : { 64, 512 })
            benchmark->Args ({ rate, block });
}
} // namespace

BENCHMARK (AllStagesActive)->Apply (ratesAndBlocks);
BENCHMARK (EveryControlMoving)->Apply (ratesAndBlocks);
BENCHMARK (SplitAtEvents)
    ->ArgName ("spacing")
    ->Arg (512)
    ->Arg (64)
    ->Arg (16)
    ->Arg (4)
    ->Arg (1)
    ->Unit (benchmark::kMillisecond)
    ->MinTime (1.0);
