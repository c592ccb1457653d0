#include "../../dsp/FixedSlopeFilter.h"
#include "BenchSignals.h"

namespace
{
// Stereo frames, both channels in vector lanes, on a local copy, as the selector stages run it.
void fixedSlopeFilter (benchmark::State& state)
{
    juce::ScopedNoDenormals noDenormals;
    FixedSlopeFilter filter;
    filter.prepare (bench_signals::sampleRate, FixedSlopeFilter::Kind::HighPass, 80.0f,
                    static_cast<int> (state.range (0)));
    const auto input = bench_signals::programme();
    std::vector<float> left (input.size()), right (input.size());

    for (auto _ : state)
    {
        auto local = filter;
        for (size_t i = 0; i < input.size(); ++i)
        {
            const auto y = local.processFrame (FloatLanes { input[i], -input[i], 0.0f, 0.0f });
            left[i] = y[0];
            right[i] = y[1];
        }
        filter = local;

        benchmark::DoNotOptimize (left.data());
        benchmark::DoNotOptimize (right.data());
    }

    bench_signals::reportPerSample (state, 2 * bench_signals::blockSize);
}
} // namespace

BENCHMARK (fixedSlopeFilter)->ArgName ("order")->DenseRange (1, 4);
