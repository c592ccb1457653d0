/*
 * Times the band's side-chain path one sample at a time over one block of programme, asking for 6
 * dB on every sample, and reports the cost per sample of that single channel.
 */
#include "../../dsp/AutoThresholdDynamicBand.h"
#include "BenchSignals.h"

namespace
{
void autoThresholdDynamicBand (benchmark::State& state)
{
    AutoThresholdDynamicBand band;
    band.prepare (bench_signals::spec(), { 0.01, 0.2, 0.045 });
    const auto input = bench_signals::programme();
    std::vector<float> offsets (input.size());

    for (auto _ : state)
    {
        for (size_t i = 0; i < input.size(); ++i)
            offsets[i] = band.processSidechainSample (input[i], 6.0f);

        benchmark::DoNotOptimize (offsets.data());
    }

    bench_signals::reportPerSample (state, bench_signals::blockSize);
}
} // namespace

BENCHMARK (autoThresholdDynamicBand);
