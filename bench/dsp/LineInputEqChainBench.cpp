#include "../../dsp/LineInputEqChain.h"
#include "BenchSignals.h"

namespace
{
// The LINE 2 voicing (four static bands, a fourth-order high-pass) on a stereo block.
void lineInputEqChain (benchmark::State& state)
{
    juce::ScopedNoDenormals noDenormals;
    LineInputEqChain chain;
    chain.band1Hz = 120.0f, chain.band1Q = 2.0f, chain.band1GainDb = 6.0f;
    chain.band2Hz = 300.0f, chain.band2Q = 0.75f, chain.band2GainDb = -12.0f;
    chain.band3Enabled = true;
    chain.band3Hz = 1000.0f, chain.band3Q = 1.0f, chain.band3GainDb = -9.0f;
    chain.outputGainDb = 6.0f;
    chain.hpfHz = 75.0f, chain.hpfOrder = 4;
    chain.lpfHz = 12000.0f, chain.lpfOrder = 2;
    chain.prepare (bench_signals::spec());

    const auto input = bench_signals::programme();
    std::vector<float> left (input.size()), right (input.size());
    float* channels[] { left.data(), right.data() };

    for (auto _ : state)
    {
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
