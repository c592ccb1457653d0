#include "../../dsp/PolyphaseOversampler.h"
#include "BenchSignals.h"

namespace
{
// The loops compiled for JUCE's filter shapes against the general loops that serve any shape:
// 4x, stereo, up and down again, as the saturator runs it.
void polyphaseOversamplerLoops (benchmark::State& state)
{
    juce::ScopedNoDenormals noDenormals;
    const auto loops =
        state.range (0) == 0 ? PolyphaseOversampler::Loops::fastest : PolyphaseOversampler::Loops::general;
    PolyphaseOversampler oversampler;
    oversampler.prepare (2, 2, bench_signals::blockSize, loops);
    const auto input = bench_signals::programme();
    juce::AudioBuffer<float> buffer (2, bench_signals::blockSize);

    for (auto _ : state)
    {
        buffer.copyFrom (0, 0, input.data(), bench_signals::blockSize);
        buffer.copyFrom (1, 0, input.data(), bench_signals::blockSize, -1.0f);
        juce::dsp::AudioBlock<float> block (buffer);
        benchmark::DoNotOptimize (oversampler.processSamplesUp (block).getChannelPointer (0));
        oversampler.processSamplesDown (block);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }

    bench_signals::reportPerSample (state, 2 * bench_signals::blockSize);
}
} // namespace

BENCHMARK (polyphaseOversamplerLoops)->ArgName ("general")->DenseRange (0, 1);
