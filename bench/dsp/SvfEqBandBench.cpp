#include "../../dsp/SvfEqBand.h"
#include "BenchSignals.h"

namespace
{
// One band, one channel. A moving gain pays its expf on every sample, a constant one once.
void svfEqBand (benchmark::State& state)
{
    const auto moving = state.range (0) != 0;
    SvfEqBand band;
    band.setup (bench_signals::sampleRate, 400.0f, 0.92f, SvfEqBand::Type::Bell);
    const auto input = bench_signals::programme();
    std::vector<float> gainsDb (input.size(), 6.0f);
    std::vector<float> output (input.size());

    if (moving)
        for (size_t i = 0; i < gainsDb.size(); ++i)
            gainsDb[i] = 6.0f * static_cast<float> (i + 1) / static_cast<float> (gainsDb.size());

    for (auto _ : state)
    {
        for (size_t i = 0; i < input.size(); ++i)
            output[i] = band.processSample (input[i], gainsDb[i]);

        benchmark::DoNotOptimize (output.data());
    }

    bench_signals::reportPerSample (state, bench_signals::blockSize);
}
} // namespace

BENCHMARK (svfEqBand)->ArgName ("movingGain")->Arg (0)->Arg (1);
