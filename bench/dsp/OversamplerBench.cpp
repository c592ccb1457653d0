#include "../../dsp/PolyphaseOversampler.h"
#include "BenchSignals.h"

namespace
{
// A stereo block up and back down, with nothing done at the high rate: the cost of the filters
// alone. The argument is the number of 2x stages (1: 2x for the compressor, 2: 4x for the saturator).
juce::AudioBuffer<float> stereoProgramme()
{
    juce::AudioBuffer<float> buffer (2, bench_signals::blockSize);
    bench_signals::fillStereo (buffer, bench_signals::programme());
    return buffer;
}

template <typename Oversampler>
void upAndDown (benchmark::State& state, Oversampler& oversampler)
{
    juce::ScopedNoDenormals noDenormals;
    auto buffer = stereoProgramme();
    juce::dsp::AudioBlock<float> block (buffer);

    for (auto _ : state)
    {
        auto high = oversampler.processSamplesUp (block);
        benchmark::DoNotOptimize (high.getChannelPointer (0));
        oversampler.processSamplesDown (block);
        benchmark::DoNotOptimize (buffer.getWritePointer (0));
    }

    bench_signals::reportPerSample (state, 2 * bench_signals::blockSize);
}

void polyphaseOversampler (benchmark::State& state)
{
    PolyphaseOversampler oversampler;
    oversampler.prepare (bench_signals::spec(), { static_cast<int> (state.range (0)) });
    upAndDown (state, oversampler);
}

// The general loops that would serve a filter shape without compiled loops, against the loops
// compiled for JUCE's shapes above.
void polyphaseOversamplerGeneralLoops (benchmark::State& state)
{
    PolyphaseOversampler oversampler;
    oversampler.prepare (bench_signals::spec(),
                         { static_cast<int> (state.range (0)), PolyphaseOversampler::Loops::general });
    upAndDown (state, oversampler);
}

void polyphaseOversamplerJuce (benchmark::State& state)
{
    using Oversampling = juce::dsp::Oversampling<float>;
    Oversampling oversampler (2, static_cast<size_t> (state.range (0)), Oversampling::filterHalfBandPolyphaseIIR, true,
                              false);
    oversampler.initProcessing (bench_signals::blockSize);
    upAndDown (state, oversampler);
}
} // namespace

BENCHMARK (polyphaseOversampler)->ArgName ("stages")->DenseRange (1, 2);
BENCHMARK (polyphaseOversamplerGeneralLoops)->ArgName ("stages")->DenseRange (1, 2);
BENCHMARK (polyphaseOversamplerJuce)->ArgName ("stages")->DenseRange (1, 2);
