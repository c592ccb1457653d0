/*
 * Times the one-knob compressor in place on the same programme in both channels, with the knob at
 * 0.5, and reports time per sample per channel.
 */
#include "../../dsp/SingleKnobCompressor.h"
#include "BenchSignals.h"

namespace
{
// Stereo at half the knob, so that the gain moves between attack and release.
void singleKnobCompressor (benchmark::State& state)
{
    juce::ScopedNoDenormals noDenormals;
    SingleKnobCompressor compressor;
    compressor.prepare (bench_signals::spec());
    const auto input = bench_signals::programme();
    juce::AudioBuffer<float> buffer (2, bench_signals::blockSize);

    for (auto _ : state)
    {
        // The buffer is refilled every pass because processing overwrites it; the compressor's
        // state runs on across iterations.
        for (int ch = 0; ch < 2; ++ch)
            buffer.copyFrom (ch, 0, input.data(), bench_signals::blockSize);

        compressor.process (juce::dsp::AudioBlock<float> (buffer), { 0.5f });
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }

    bench_signals::reportPerSample (state, 2 * bench_signals::blockSize);
}
} // namespace

BENCHMARK (singleKnobCompressor);
