// The skewed loop must feed every stage every frame of the block exactly once, in order, with
// what the stage before it made of that frame: the same output as running the stages one
// after the other on each frame, for any block length, also one shorter than the chain.

#include "../../dsp/SkewedStages.h"
#include "../../dsp/StagePipeline.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace
{
/** A stage with its own recursion, so that a skipped, repeated or reordered frame shows. */
struct Stage
{
    double weight = 0.0;
    double state = 0.0;

    double process (double x) noexcept
    {
        state = 0.5 * state + weight * x + 1.0;
        return state;
    }
};

template <int NumStages>
using Stages = std::array<Stage, static_cast<size_t> (NumStages)>;

template <int NumStages>
Stages<NumStages> makeStages()
{
    Stages<NumStages> stages;
    for (size_t k = 0; k < stages.size(); ++k)
        stages[k].weight = 3.0 + static_cast<double> (k);
    return stages;
}

std::vector<double> ramp (int length)
{
    std::vector<double> samples;
    for (int i = 0; i < length; ++i)
        samples.push_back (0.25 * i - 1.0);
    return samples;
}

template <int NumStages>
std::vector<double> frameByFrame (std::vector<double> samples)
{
    auto stages = makeStages<NumStages>();
    for (auto& x : samples)
        for (auto& stage : stages)
            x = stage.process (x);
    return samples;
}

template <int NumStages>
std::vector<double> skewed (std::vector<double> samples)
{
    auto stages = makeStages<NumStages>();
    std::array<double, static_cast<size_t> (NumStages)> handedOver {};

    runSkewedStages<NumStages> (static_cast<int> (samples.size()),
                                [&] (int t, auto has)
                                {
                                    for (int k = NumStages - 1; k >= 0; --k)
                                    {
                                        if (! has (k))
                                            continue;

                                        const auto index = static_cast<size_t> (k);
                                        const auto input =
                                            k == 0 ? samples.at (static_cast<size_t> (t)) : handedOver[index - 1];
                                        handedOver[index] = stages[index].process (input);

                                        if (k == NumStages - 1)
                                            samples.at (static_cast<size_t> (t - k)) = handedOver[index];
                                    }
                                });
    return samples;
}

/** What a stage of a declared pipeline hands on: the value and the frame it belongs to. */
struct Tagged
{
    double value;
    int frame;
};

/** The same stages declared as a pipeline, the first and last with handoffs of their own type:
    each stage also checks that it is handed the frame it works on. */
template <int NumStages>
std::vector<double> declared (std::vector<double> samples, int& misdelivered)
{
    auto stages = makeStages<NumStages>();
    const auto tagging = [&] (size_t k) {
        return [&, k] (double x, int frame) { return Tagged { stages[k].process (x), frame }; };
    };
    const auto untagging = [&] (size_t k)
    {
        return [&, k] (Tagged in, int frame)
        {
            misdelivered += in.frame != frame;
            return stages[k].process (in.value);
        };
    };
    const auto plain = [&] (size_t k) { return [&, k] (double x, int) { return stages[k].process (x); }; };

    static_assert (NumStages == 4);
    StagePipeline::run (
        static_cast<int> (samples.size()), [&] (int frame) { return samples.at (static_cast<size_t> (frame)); },
        [&] (Tagged out, int frame)
        {
            misdelivered += out.frame != frame;
            samples.at (static_cast<size_t> (frame)) = out.value;
        },
        std::tuple { tagging (0), untagging (1), plain (2), tagging (3) });
    return samples;
}

template <int NumStages>
void expectSameAsFrameByFrame()
{
    for (int length = 0; length <= 2 * NumStages + 3; ++length)
        EXPECT_EQ (skewed<NumStages> (ramp (length)), frameByFrame<NumStages> (ramp (length)))
            << NumStages << " stages, " << length << " frames";
}
} // namespace

TEST (SkewedStages, GiveTheFrameByFrameOutputForEveryBlockLength)
{
    expectSameAsFrameByFrame<1>();
    expectSameAsFrameByFrame<2>();
    expectSameAsFrameByFrame<4>();
    expectSameAsFrameByFrame<8>();
}

TEST (StagePipeline, RunsTheDeclaredStagesInTheirOrderOnEveryFrame)
{
    for (int length = 0; length <= 11; ++length)
    {
        int misdelivered = 0;
        EXPECT_EQ (declared<4> (ramp (length), misdelivered), frameByFrame<4> (ramp (length))) << length << " frames";
        EXPECT_EQ (misdelivered, 0) << length << " frames";
    }
}
