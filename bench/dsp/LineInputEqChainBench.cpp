#include "../../dsp/LineInputEqChain.h"
#include "BenchSignals.h"

namespace
{
// The LINE 2 voicing (three bells, a fourth-order high-pass) on a stereo block.
void lineInputEqChain (benchmark::State& state)
{
    juce::ScopedNoDenormals noDenormals;
    LineInputEqChain chain;
    chain.prepare (bench_signals::spec(), LineVoicings::line2);

    const auto input = bench_signals::programme();
    std::vector<float> left (input.size()), right (input.size());
    float* channels[] { left.data(), right.data() };

    for (auto _ : state)
    {
        // Both channels are restored from the programme every pass, since the chain overwrites
        // them.
        std::copy (input.begin(), input.end(), left.begin());
        std::copy (input.begin(), input.end(), right.begin());
        chain.processBlock (channels, 2, bench_signals::blockSize);
        benchmark::DoNotOptimize (left.data());
        benchmark::DoNotOptimize (right.data());
    }

    bench_signals::reportPerSample (state, 2 * bench_signals::blockSize);
}
} // namespace

BENCHMARK (lineInputEqChain);
