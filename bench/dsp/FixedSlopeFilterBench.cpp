#include "../../dsp/FixedSlopeFilter.h"
#include "BenchSignals.h"

namespace
{
// Stereo, channel-major as the selector stages run it.
void fixedSlopeFilter (benchmark::State& state)
{
    juce::ScopedNoDenormals noDenormals;
    FixedSlopeFilter filter;
    filter.prepare (bench_signals::sampleRate, FixedSlopeFilter::Kind::HighPass, 80.0f,
                    static_cast<int> (state.range (0)));
    const auto input = bench_signals::programme();
    std::vector<float> output (input.size());

    for (auto _ : state)
    {
        for (int ch = 0; ch < 2; ++ch)
            for (size_t i = 0; i < input.size(); ++i)
                output[i] = filter.processSample (ch, input[i]);

        benchmark::DoNotOptimize (output.data());
    }

    bench_signals::reportPerSample (state, 2 * bench_signals::blockSize);
}
} // namespace

BENCHMARK (fixedSlopeFilter)->ArgName ("order")->DenseRange (1, 4);
