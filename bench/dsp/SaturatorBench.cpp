/*
 * Times the saturator's shaping loop in place over four blocks of programme, once in the baseline
 * loop and once in the wide one. The wide run is skipped with an error where WideLoops reports it
 * unavailable.
 */
#include "../../dsp/Saturator.h"
#include "../../dsp/WideLoops.h"
#include "BenchSignals.h"

// The saturator's block at four times the rate, in the baseline loop and in the AVX2 one.
namespace
{
void saturate (benchmark::State& state, void (*loop) (float*, size_t) noexcept)
{
    const auto source = bench_signals::programme (4 * bench_signals::blockSize);
    auto block = source;

    for (auto _ : state)
    {
        // The block is restored from the source every pass, because the loop shapes it in place.
        std::copy (source.begin(), source.end(), block.begin());
        loop (block.data(), block.size());
        benchmark::DoNotOptimize (block.data());
    }

    bench_signals::reportPerSample (state, static_cast<int> (block.size()));
}

void saturatorBaseline (benchmark::State& state) { saturate (state, Saturator::shapeBlockBaseline); }

void saturatorWide (benchmark::State& state)
{
    if (! WideLoops::available())
    {
        state.SkipWithError ("no AVX2 on this processor");
        return;
    }
    saturate (state, Saturator::shapeBlockWide);
}
} // namespace

BENCHMARK (saturatorBaseline);
BENCHMARK (saturatorWide);
