/*
 * Times the band-pass prepared with 3121 Hz and 1.0, the programme's highest partial, on a stereo
 * block. Ours takes both channels in the first two lanes of each frame; JUCE's
 * StateVariableTPTFilter, set to the same frequency and resonance 1, takes the whole block in
 * place. Both report per sample per channel.
 */
#include "../../dsp/TptBandPass.h"
#include "BenchSignals.h"

#include <juce_dsp/juce_dsp.h>

namespace
{
// The side-chain band-pass on both channels, as the chains run it: one vector lane per channel.
void tptBandPass (benchmark::State& state)
{
    TptBandPass filters[2];
    for (auto& filter : filters)
        filter.prepare (bench_signals::spec(), { 3121.0f, 1.0f });
    const auto input = bench_signals::programme();
    std::vector<float> left (input.size()), right (input.size());

    for (auto _ : state)
    {
        // The Pair is made from both filters every pass and stored back after the block, so their
        // state runs on across passes.
        TptBandPass::Pair pair (filters);
        for (size_t i = 0; i < input.size(); ++i)
        {
            // The right channel is the inverted left, which is what fillStereo gives JUCE's
            // filter.
            const auto y = pair.process (FloatLanes { input[i], -input[i], 0.0f, 0.0f });
            left[i] = y[0];
            right[i] = y[1];
        }
        pair.store (filters, 2);

        benchmark::DoNotOptimize (left.data());
        benchmark::DoNotOptimize (right.data());
    }

    bench_signals::reportPerSample (state, 2 * bench_signals::blockSize);
}

// JUCE's filter on the same two channels, through its block process.
void tptBandPassJuce (benchmark::State& state)
{
    juce::dsp::StateVariableTPTFilter<float> filter;
    filter.prepare ({ bench_signals::sampleRate, static_cast<juce::uint32> (bench_signals::blockSize), 2 });
    filter.setType (juce::dsp::StateVariableTPTFilterType::bandpass);
    filter.setCutoffFrequency (3121.0f);
    filter.setResonance (1.0f);
    const auto input = bench_signals::programme();
    juce::AudioBuffer<float> buffer (2, bench_signals::blockSize);

    for (auto _ : state)
    {
        // The buffer is refilled every pass, since JUCE's filter overwrites it.
        bench_signals::fillStereo (buffer, input);
        juce::dsp::AudioBlock<float> block (buffer);
        filter.process (juce::dsp::ProcessContextReplacing<float> (block));

        benchmark::DoNotOptimize (buffer.getWritePointer (0));
        benchmark::DoNotOptimize (buffer.getWritePointer (1));
    }

    bench_signals::reportPerSample (state, 2 * bench_signals::blockSize);
}
} // namespace

BENCHMARK (tptBandPass);
BENCHMARK (tptBandPassJuce);
