/*
 * Times the fixed-slope 80 Hz high-pass against a cascade of JUCE IIR sections of the same order,
 * for orders 1 to 4, on the same stereo programme. Ours runs one frame at a time with left and
 * inverted right in the first two lanes. JUCE's runs each section over each channel's whole block
 * in place. Both report time per sample per channel.
 */
#include "../../dsp/FixedSlopeFilter.h"
#include "BenchSignals.h"

namespace
{
// Stereo frames, both channels in vector lanes, on a local copy, as the selector stages run it.
void fixedSlopeFilter (benchmark::State& state)
{
    juce::ScopedNoDenormals noDenormals;
    FixedSlopeFilter filter;
    filter.prepare (bench_signals::spec(),
                    { FixedSlopeFilter::Kind::HighPass, 80.0f, static_cast<int> (state.range (0)) });
    const auto input = bench_signals::programme();
    std::vector<float> left (input.size()), right (input.size());

    for (auto _ : state)
    {
        // The filter's state carries across iterations: the copy takes it in here, and it is
        // stored back once the block is done.
        auto local = filter;
        for (size_t i = 0; i < input.size(); ++i)
        {
            // Lanes 2 and 3 carry zeros, and only lanes 0 and 1 are read back.
            const auto y = local.processFrame (FloatLanes { input[i], -input[i], 0.0f, 0.0f });
            left[i] = y[0];
            right[i] = y[1];
        }
        filter = local;

        benchmark::DoNotOptimize (left.data());
        benchmark::DoNotOptimize (right.data());
    }

    // Each iteration handles two channels of blockSize samples, so the figure is per sample per
    // channel, like the single-channel benchmarks.
    bench_signals::reportPerSample (state, 2 * bench_signals::blockSize);
}
} // namespace

BENCHMARK (fixedSlopeFilter)->ArgName ("order")->DenseRange (1, 4);

namespace
{
// The same cascade from JUCE's IIR::Filter, one filter per section and channel, each section run
// over the whole block in place, which is JUCE's fastest use of it.
void fixedSlopeFilterJuce (benchmark::State& state)
{
    using Coefficients = juce::dsp::IIR::Coefficients<float>;
    juce::ScopedNoDenormals noDenormals;
    const auto fs = bench_signals::sampleRate;
    const auto order = static_cast<int> (state.range (0));

    // Butterworth cascades at 80 Hz. Order 1 is one first-order section and order 2 one biquad at
    // Q 0.7071. Order 3 is a first-order section plus a biquad at Q 1, and order 4 two biquads at
    // Q 0.541196 and 1.306563.
    std::vector<Coefficients::Ptr> sections;
    if (order == 1 || order == 3)
        sections.push_back (Coefficients::makeFirstOrderHighPass (fs, 80.0f));
    if (order == 2)
        sections.push_back (Coefficients::makeHighPass (fs, 80.0f, 0.7071f));
    if (order == 3)
        sections.push_back (Coefficients::makeHighPass (fs, 80.0f, 1.0f));
    if (order == 4)
        for (auto q : { 0.541196f, 1.306563f })
            sections.push_back (Coefficients::makeHighPass (fs, 80.0f, q));

    std::vector<juce::dsp::IIR::Filter<float>> left, right;
    // Each section needs one filter per channel because a filter holds its own state, while both
    // channels share one coefficients object.
    for (const auto& coefficients : sections)
    {
        left.emplace_back (coefficients);
        right.emplace_back (coefficients);
    }

    const auto input = bench_signals::programme();
    juce::AudioBuffer<float> buffer (2, bench_signals::blockSize);

    for (auto _ : state)
    {
        // The buffer is refilled every iteration because processing is in place; otherwise later
        // passes would filter audio that is already filtered.
        bench_signals::fillStereo (buffer, input);

        juce::dsp::AudioBlock<float> block (buffer);
        for (size_t s = 0; s < sections.size(); ++s)
        {
            auto leftBlock = block.getSingleChannelBlock (0), rightBlock = block.getSingleChannelBlock (1);
            left[s].process (juce::dsp::ProcessContextReplacing<float> (leftBlock));
            right[s].process (juce::dsp::ProcessContextReplacing<float> (rightBlock));
        }

        benchmark::DoNotOptimize (buffer.getWritePointer (0));
        benchmark::DoNotOptimize (buffer.getWritePointer (1));
    }

    bench_signals::reportPerSample (state, 2 * bench_signals::blockSize);
}
} // namespace

BENCHMARK (fixedSlopeFilterJuce)->ArgName ("order")->DenseRange (1, 4);
