/*
 * Times the 400 Hz bell band with either a constant or a ramping gain, chosen by the argument. It
 * runs once on one channel sample by sample, and once on both channels in vector lanes through
 * Pair.
 */
#include "../../dsp/SvfEqBand.h"
#include "BenchSignals.h"

namespace
{
// Gives 6 dB on every sample, or with moving set a ramp that ends at 6 dB. Over 512 samples the
// first is 6/512 dB and the last 6 dB, so each sample brings a new value.
std::vector<float> gainRamp (size_t length, bool moving)
{
    std::vector<float> gainsDb (length, 6.0f);
    if (moving)
        for (size_t i = 0; i < length; ++i)
            gainsDb[i] = 6.0f * static_cast<float> (i + 1) / static_cast<float> (length);
    return gainsDb;
}

// One band, one channel. A moving gain pays its expf on every sample, a constant one once.
void svfEqBand (benchmark::State& state)
{
    SvfEqBand band;
    band.prepare (bench_signals::spec(), { 400.0f, 0.92f, SvfEqBand::Type::Bell });
    const auto input = bench_signals::programme();
    const auto gainsDb = gainRamp (input.size(), state.range (0) != 0);
    std::vector<float> output (input.size());

    for (auto _ : state)
    {
        for (size_t i = 0; i < input.size(); ++i)
            output[i] = band.processSample (input[i], gainsDb[i]);

        benchmark::DoNotOptimize (output.data());
    }

    bench_signals::reportPerSample (state, bench_signals::blockSize);
}

// The band on both channels in vector lanes, as the tone controls run it: one expf per frame.
void svfEqBandPair (benchmark::State& state)
{
    SvfEqBand bands[2];
    for (auto& band : bands)
        band.prepare (bench_signals::spec(), { 400.0f, 0.92f, SvfEqBand::Type::Bell });
    const auto input = bench_signals::programme();
    const auto gainsDb = gainRamp (input.size(), state.range (0) != 0);
    std::vector<float> left (input.size()), right (input.size());

    for (auto _ : state)
    {
        // A Pair is built from both bands every pass and stored back into them after the block, so
        // what it changes carries into the next pass.
        SvfEqBand::Pair pair (bands);
        for (size_t i = 0; i < input.size(); ++i)
        {
            const auto y = pair.process (FloatLanes { input[i], -input[i], 0.0f, 0.0f }, gainsDb[i]);
            left[i] = y[0];
            right[i] = y[1];
        }
        pair.store (bands, 2);

        benchmark::DoNotOptimize (left.data());
        benchmark::DoNotOptimize (right.data());
    }

    bench_signals::reportPerSample (state, 2 * bench_signals::blockSize);
}
} // namespace

BENCHMARK (svfEqBand)->ArgName ("movingGain")->Arg (0)->Arg (1);
BENCHMARK (svfEqBandPair)->ArgName ("movingGain")->Arg (0)->Arg (1);
