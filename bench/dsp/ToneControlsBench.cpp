/*
 * Times the four tone controls in place on a stereo block, with the settings held still or swept
 * by a sine that completes one cycle every 64 blocks. It reports time per sample per channel.
 */
#include "../../dsp/ToneControls.h"
#include "BenchSignals.h"

namespace
{
/** The four tone controls on a stereo block, all away from 0 dB with MADERA boosting, as
    processor_benchmarks sets them; with moving set, every control takes a new value each block. */
void runToneControls (benchmark::State& state, bool moving)
{
    juce::ScopedNoDenormals noDenormals;
    ToneControls tone;
    const ToneControls::Settings still { 3.0f, 4.0f, -2.5f, 5.0f };
    tone.prepare ({ bench_signals::sampleRate, static_cast<juce::uint32> (bench_signals::blockSize), 2 });
    // snapTo is given the still settings before any block is timed.
    tone.snapTo (still);

    const auto input = bench_signals::programme();
    std::vector<float> left (input.size()), right (input.size());
    float* channels[] { left.data(), right.data() };
    int block = 0;

    for (auto _ : state)
    {
        std::copy (input.begin(), input.end(), left.begin());
        std::copy (input.begin(), input.end(), right.begin());
        // At block 16 the wave is sin(pi/2) = 1, which gives cuerpo 7 dB, madera -1 dB, foco 3.5
        // dB and brillo 5.5 dB; at block 48 the offsets reverse.
        const auto wave = std::sin (static_cast<float> (block++ % 64) / 64.0f * 6.2831853f);
        const ToneControls::Settings moved { still.cuerpoDb + 4.0f * wave, still.maderaDb - 5.0f * wave,
                                             still.focoDb + 6.0f * wave, still.brilloDb * wave + 0.5f };
        tone.process (juce::dsp::AudioBlock<float> (channels, 2, bench_signals::blockSize), moving ? moved : still);
        benchmark::DoNotOptimize (left.data());
        benchmark::DoNotOptimize (right.data());
    }

    bench_signals::reportPerSample (state, 2 * bench_signals::blockSize);
}

void toneControls (benchmark::State& state) { runToneControls (state, false); }
void toneControlsMoving (benchmark::State& state) { runToneControls (state, true); }
} // namespace

BENCHMARK (toneControls);
BENCHMARK (toneControlsMoving);
