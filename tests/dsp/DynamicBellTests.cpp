// The dynamic bell's stages, run skewed in a pipeline, must give the bits of the plain loop that
// takes each frame through the side chain, the gain and the bell before the next frame, for both
// depths, mono and stereo, in blocks shorter and longer than the chain of stages.

#include "../../dsp/DynamicBell.h"
#include "../../dsp/StagePipeline.h"
#include "TestSignals.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace
{
constexpr double fs = 48000.0;
constexpr DynamicBell::Settings settings { 3121.0f, 1.0f, 2500.0f, 1.5f, 0.01, 0.2, 0.045 };

/** A boost in dB per frame: rising through 0 dB, held, and falling below it again. */
struct BoostCurve
{
    float at (int frame) const noexcept
    {
        return 6.0f - std::abs (static_cast<float> (frame % 9000) - 4500.0f) / 300.0f;
    }
};

/** Loud and quiet bursts, so that the side chain cuts and releases. */
std::vector<std::vector<float>> swellingNoise (int numChannels)
{
    std::mt19937 generator (17);
    std::uniform_real_distribution<float> distribution (-1.0f, 1.0f);
    std::vector<std::vector<float>> channels (static_cast<size_t> (numChannels));
    for (auto& channel : channels)
        for (int i = 0; i < 30000; ++i)
            channel.push_back (distribution (generator) * (i % 5000 < 2500 ? 0.9f : 0.02f));
    return channels;
}

/** The plain loop: one frame all the way through, then the next. */
struct PlainBell
{
    SvfEqBand bands[2];
    TptBandPass sidechain[2];
    AutoThresholdDynamicBand dynamics;

    PlainBell()
    {
        for (int ch = 0; ch < 2; ++ch)
        {
            bands[ch].prepare (test_signals::spec (fs), { settings.bellHz, settings.bellQ, SvfEqBand::Type::Bell });
            sidechain[ch].prepare (test_signals::spec (fs), { settings.sidechainHz, settings.sidechainQ });
        }
        dynamics.prepare (test_signals::spec (fs),
                          { settings.attackSeconds, settings.releaseSeconds, settings.rmsSeconds });
    }

    float sidechainMean (const std::vector<std::vector<float>>& channels, size_t i)
    {
        auto sum = 0.0f;
        for (size_t ch = 0; ch < channels.size(); ++ch)
            sum += sidechain[ch].processSample (channels[ch][i]);
        return sum / static_cast<float> (channels.size());
    }

    void ring (std::vector<std::vector<float>>& channels, size_t i, float gainDb)
    {
        for (size_t ch = 0; ch < channels.size(); ++ch)
            channels[ch][i] = bands[ch].processSample (channels[ch][i], gainDb);
    }
};

void runFixed (PlainBell& plain, std::vector<std::vector<float>>& channels, const FixedDepth& depth)
{
    for (size_t i = 0; i < channels[0].size(); ++i)
        plain.ring (channels, i,
                    plain.dynamics.processSidechainSample (plain.sidechainMean (channels, i), depth.maxCutDb)
                        + depth.baseGainDb);
}

void runBoosted (PlainBell& plain, std::vector<std::vector<float>>& channels, const BoostCurve& boost)
{
    for (size_t i = 0; i < channels[0].size(); ++i)
    {
        const auto d = boost.at (static_cast<int> (i));
        const auto x = plain.sidechainMean (channels, i);
        // Only a boost is pulled back, and never below 0 dB.
        const auto offset = d > 0.0f ? std::max (-d, plain.dynamics.processSidechainSample (x, d)) : 0.0f;
        plain.ring (channels, i, d + offset);
    }
}

/** The frames of a block, offset to where the block starts in the whole signal. */
struct Shifted
{
    BoostCurve curve;
    int start;
    float at (int frame) const noexcept { return curve.at (start + frame); }
};

template <typename MakeDepth>
std::vector<std::vector<float>> runPipelined (std::vector<std::vector<float>> channels, MakeDepth makeDepth)
{
    DynamicBell bell;
    bell.prepare (test_signals::spec (fs), settings);
    const auto numChannels = static_cast<int> (channels.size());
    const int blockSizes[] { 1, 3, 6, 7, 8, 64, 512 };

    for (int start = 0, block = 0; start < static_cast<int> (channels[0].size()); ++block)
    {
        const auto length = std::min (blockSizes[block % 7], static_cast<int> (channels[0].size()) - start);
        float* pointers[] { channels[0].data() + start, channels.back().data() + start };
        const Shifted boost { {}, start };
        const auto depth = makeDepth (boost);

        DynamicBell::Running running (bell);
        StagePipeline::run (
            length, [&] (int frame) { return loadFrame (pointers, numChannels, frame); },
            [&] (FloatLanes out, int frame) { storeFrame (out, pointers, numChannels, frame); },
            running.stages (depth, numChannels));
        running.store (bell, numChannels);
        start += length;
    }

    return channels;
}
} // namespace

TEST (DynamicBell, StagesGiveThePlainLoopsBitsAtAFixedDepth)
{
    const FixedDepth depth { -1.0f, 6.0f };

    for (const auto numChannels : { 1, 2 })
    {
        auto expected = swellingNoise (numChannels);
        const auto actual = runPipelined (expected, [&] (const Shifted&) { return depth; });
        PlainBell plain;
        runFixed (plain, expected, depth);
        EXPECT_EQ (actual, expected) << numChannels << " channels";
    }
}

TEST (DynamicBell, StagesGiveThePlainLoopsBitsUnderAMovingBoost)
{
    for (const auto numChannels : { 1, 2 })
    {
        auto expected = swellingNoise (numChannels);
        const auto actual = runPipelined (expected,
                                          [] (const Shifted& boost) {
                                              return BoostDepth<Shifted> { true, boost };
                                          });
        PlainBell plain;
        runBoosted (plain, expected, {});
        EXPECT_EQ (actual, expected) << numChannels << " channels";
    }
}

TEST (DynamicBell, PassesTheAudioOnWhileDisabled)
{
    const auto input = swellingNoise (2);
    EXPECT_EQ (runPipelined (input, [] (const Shifted& boost) { return BoostDepth<Shifted> { false, boost }; }), input);
}
