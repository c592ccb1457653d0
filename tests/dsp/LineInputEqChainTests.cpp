/*
 * Runs LineInputEqChain over deterministic sines and noise and checks it by comparing two chains
 * that differ in one thing: the presence band's maximum cut, channel count, block size, a reset,
 * or filters run inside versus after the chain. Most comparisons are exact, sample for sample. The
 * presence test instead measures the amplitude at presenceHz in 100 ms windows. Every chain goes
 * through prepare before any processBlock, and process and inBlocks feed it channel-major vectors
 * in place, one block of pointers at a time.
 */
#include "../../dsp/LineInputEqChain.h"
#include "TestSignals.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <utility>
#include <vector>

namespace
{
constexpr double fs = 48000.0;
// The tone the presence tests play; the test below relies on the presence bell having exactly its
// gain at this frequency.
constexpr double presenceHz = 3121.0;
// Starting from a threshold of -100 dB, the cut of a signal below full scale stays under 67 dB.
constexpr float unreachableCutDb = 80.0f;

struct NamedVoicing
{
    const char* name;
    LineVoicing voicing;
};

// Copies the voicing and changes only the presence band's maximum cut. makeChain (0.0f) is the
// fixed-band reference, and unreachableCutDb lets the side-chain level show in the output.
LineVoicing withMaxCut (LineVoicing voicing, float maxCutDb)
{
    voicing.presence.maxCutDb = maxCutDb;
    return voicing;
}

// Google Test calls this to name the parameter in failure messages.
void PrintTo (const NamedVoicing& v, std::ostream* os) { *os << v.name; }

/** Runs channel-major test signals through the chain in blocks of the given size. */
std::vector<std::vector<float>> process (LineInputEqChain& chain, std::vector<std::vector<float>> channels,
                                         int blockSize = 256)
{
    // The length comes from channel 0, so every channel must be at least as long.
    const auto numSamples = static_cast<int> (channels[0].size());

    // The last block takes whatever is left. For example, 8192 samples in blocks of 37 give 221
    // full blocks (8177 samples) and then a block of 15.
    for (int start = 0; start < numSamples; start += blockSize)
    {
        std::vector<float*> pointers;
        for (auto& channel : channels)
            pointers.push_back (channel.data() + start);

        chain.processBlock (pointers.data(), static_cast<int> (pointers.size()),
                            std::min (blockSize, numSamples - start));
    }

    // The channels were taken by value, so the caller's input is left as it was and the processed
    // copy comes back.
    return channels;
}

/** Calls process (expected block, actual block, length) over both signals' channels in blocks
    whose lengths take the given sizes in turn. */
template <typename Process>
void inBlocks (std::vector<std::vector<float>>& expected, std::vector<std::vector<float>>& actual,
               const std::vector<int>& blockSizes, Process process)
{
    const auto numSamples = static_cast<int> (expected[0].size());

    for (int start = 0, block = 0; start < numSamples; ++block)
    {
        // Sizes are used in turn and then repeat. With {1, 3, 14, 15, 16, 64, 512}, one round is
        // 625 samples, so 12000 samples make 19 rounds (11875), then 1, 3, 14, 15, 16 and 64, and
        // a last block cut to 12.
        const auto length = std::min (blockSizes[static_cast<size_t> (block) % blockSizes.size()], numSamples - start);
        std::vector<float*> expectedPointers, actualPointers;
        for (size_t ch = 0; ch < expected.size(); ++ch)
        {
            expectedPointers.push_back (expected[ch].data() + start);
            actualPointers.push_back (actual[ch].data() + start);
        }

        // Both pointer arrays point at the same offset, so the two signals are processed over
        // matching spans.
        process (expectedPointers.data(), actualPointers.data(), length);
        start += length;
    }
}

// A fixed seed gives the same samples on every call, so two chains fed noise (n, seed, a) see
// identical input.
std::vector<float> noise (int length, unsigned seed, float amplitude)
{
    std::mt19937 generator (seed);
    std::uniform_real_distribution<float> distribution (-amplitude, amplitude);
    std::vector<float> samples;
    for (int i = 0; i < length; ++i)
        samples.push_back (distribution (generator));
    return samples;
}

class LineInputEqChainVoicing : public testing::TestWithParam<NamedVoicing>
{
protected:
    // The voicing comes from the test parameter, and only its presence maximum cut is overridden.
    LineInputEqChain makeChain (float maxCutDb) const
    {
        LineInputEqChain chain;
        chain.prepare (test_signals::spec (fs), withMaxCut (GetParam().voicing, maxCutDb));
        return chain;
    }
};

INSTANTIATE_TEST_SUITE_P (Voicings, LineInputEqChainVoicing,
                          testing::Values (NamedVoicing { "Line1", LineVoicings::line1 },
                                           NamedVoicing { "Line2", LineVoicings::line2 }),
                          [] (const auto& testCase) { return std::string (testCase.param.name); });

// At its own frequency the presence bell has exactly its gain, so comparing with the same voicing
// without a dynamic cut (band 4 fixed at its base gain) measures the dynamic part alone.
TEST_P (LineInputEqChainVoicing, PresenceBandStaysBetweenItsBaseAndTheMaximumCut)
{
    auto dynamic = makeChain (6.0f);
    auto fixed = makeChain (0.0f);

    // A loud phrase, a quiet one and a loud one again, 4 s each.
    std::vector<float> input;
    // Each phrase is 4 * 48000 = 192000 samples, so the input is 576000 samples long.
    for (auto amplitude : { 0.5f, 0.02f, 0.5f })
    {
        const auto part = test_signals::sine (presenceHz, fs, 4 * 48000, amplitude);
        input.insert (input.end(), part.begin(), part.end());
    }

    const auto dynamicOut = process (dynamic, { input })[0];
    const auto fixedOut = process (fixed, { input })[0];

    // 100 ms windows; the first one of each phrase holds the previous phrase's ring-out, which is
    // not a steady sine and so has no gain to measure.
    const auto window = 4800;
    // 4 s of 100 ms windows makes 40 per phrase. The skipped windows 0, 40 and 80 are the first
    // window of each phrase.
    const auto windowsPerPhrase = 40;
    std::vector<double> offsetsDb;
    // 576000 / 4800 gives 120 windows. Each offset is the dynamic chain's amplitude over the fixed
    // chain's, in dB.
    for (size_t start = 0; start + window <= input.size(); start += window)
        offsetsDb.push_back (
            test_signals::toDb (test_signals::amplitudeAt (dynamicOut.data() + start, window, presenceHz, fs)
                                / test_signals::amplitudeAt (fixedOut.data() + start, window, presenceHz, fs)));

    for (size_t w = 0; w < offsetsDb.size(); ++w)
    {
        if (w % windowsPerPhrase != 0)
        {
            // The dynamic part may only cut, between 0 dB (the base gain) and -6 dB (the maximum
            // cut), with 0.05 dB of slack either way.
            EXPECT_TRUE (offsetsDb[w] <= 0.05 && offsetsDb[w] >= -6.05) << "window " << w << ": " << offsetsDb[w];
        }
    }

    // Right after the start the threshold is far below the signal: the full cut of 6 dB.
    EXPECT_NEAR (offsetsDb[2], -6.0, 0.05);
    // Some window must come within 0.05 dB of the full 6 dB cut.
    EXPECT_LT (*std::min_element (offsetsDb.begin(), offsetsDb.end()), -5.95);
}

TEST_P (LineInputEqChainVoicing, SilenceInGivesSilenceOut)
{
    auto chain = makeChain (6.0f);
    // Two channels of one second of exact zeros; every output sample must also be exactly 0.0f.
    const auto output = process (chain, { std::vector<float> (48000, 0.0f), std::vector<float> (48000, 0.0f) });

    for (const auto& channel : output)
        for (auto sample : channel)
            ASSERT_EQ (sample, 0.0f);
}

TEST_P (LineInputEqChainVoicing, StereoSidechainIsTheMeanOfTheChannels)
{
    // A limit the cut never reaches, so that the side-chain level shows in the output.
    auto mono = makeChain (unreachableCutDb);
    auto stereo = makeChain (unreachableCutDb);
    const auto input = test_signals::sine (presenceHz, fs, 48000, 0.3f);

    // Two identical channels average to the mono signal, so both stereo outputs must equal the
    // mono output bit for bit.
    const auto monoOut = process (mono, { input });
    const auto stereoOut = process (stereo, { input, input });

    EXPECT_EQ (stereoOut[0], monoOut[0]);
    EXPECT_EQ (stereoOut[1], monoOut[0]);
}

TEST_P (LineInputEqChainVoicing, ChannelsBeyondTheSecondAreUntouched)
{
    auto chain = makeChain (6.0f);
    const auto input = noise (4096, 4, 0.5f);
    const auto output = process (chain, { input, input, input, input });

    // Only the first two channels are processed. Channels 2 and 3 must come back exactly as they
    // went in.
    EXPECT_NE (output[0], input);
    EXPECT_NE (output[1], input);
    EXPECT_EQ (output[2], input);
    EXPECT_EQ (output[3], input);
}

TEST_P (LineInputEqChainVoicing, ResetEqualsAFreshPreparation)
{
    auto used = makeChain (6.0f);
    auto fresh = makeChain (6.0f);
    // One second of loud noise leaves state in the chain. After reset its output must match a
    // freshly prepared chain's exactly.
    process (used, { noise (48000, 5, 0.8f), noise (48000, 6, 0.8f) });
    used.reset();

    const std::vector<std::vector<float>> input { noise (9600, 7, 0.5f), noise (9600, 8, 0.5f) };
    EXPECT_EQ (process (used, input), process (fresh, input));
}

TEST_P (LineInputEqChainVoicing, NonFiniteInputIsClearedByReset)
{
    auto chain = makeChain (6.0f);
    const auto nan = std::numeric_limits<float>::quiet_NaN();
    // NaN input puts non-finite values into the chain's state, which reset must clear.
    process (chain, { std::vector<float> (64, nan), std::vector<float> (64, nan) });
    chain.reset();

    const auto output = process (chain, { noise (4800, 14, 0.5f), noise (4800, 15, 0.5f) });
    for (const auto& channel : output)
        for (auto sample : channel)
            ASSERT_TRUE (std::isfinite (sample));
}

TEST_P (LineInputEqChainVoicing, BlockSizeDoesNotChangeTheOutput)
{
    auto whole = makeChain (6.0f);
    auto pieces = makeChain (6.0f);
    const std::vector<std::vector<float>> input { noise (8192, 9, 0.5f), noise (8192, 10, 0.5f) };

    // One 8192-sample block against blocks of 37, with a final block of 15; the outputs must match
    // exactly.
    EXPECT_EQ (process (whole, input, 8192), process (pieces, input, 37));
}

// Two filters taken along in the voicing's pass must give the bits of running them afterwards,
// in blocks shorter and longer than the chain of stages.
TEST_P (LineInputEqChainVoicing, FiltersTakenAlongGiveTheBitsOfFiltersRunAfterwards)
{
    // Each side builds its own pair from the same settings, so both start from identical filter
    // state.
    const auto makeFilters = []
    {
        std::array<FixedSlopeFilter, 2> filters;
        filters[0].prepare (test_signals::spec (fs), { FixedSlopeFilter::Kind::HighPass, 80.0f, 3 });
        filters[1].prepare (test_signals::spec (fs), { FixedSlopeFilter::Kind::LowPass, 12000.0f, 4 });
        return filters;
    };

    // Checked once with mono input and once with stereo input.
    for (const auto numChannels : { 1, 2 })
    {
        auto along = makeChain (6.0f);
        auto apart = makeChain (6.0f);
        auto alongFilters = makeFilters();
        auto apartFilters = makeFilters();

        std::vector<std::vector<float>> expected;
        for (int ch = 0; ch < numChannels; ++ch)
            expected.push_back (noise (12000, 40u + static_cast<unsigned> (ch), 0.5f));
        auto actual = expected;

        inBlocks (expected, actual, { 1, 3, 14, 15, 16, 64, 512 },
                  [&] (float* const* expectedBlock, float* const* actualBlock, int length)
                  {
                      // Reference path: the chain runs over the block, then each frame goes
                      // through filters[0] and then filters[1].
                      apart.processBlock (expectedBlock, numChannels, length);
                      for (int i = 0; i < length; ++i)
                          storeFrame (apartFilters[1].processFrame (
                                          apartFilters[0].processFrame (loadFrame (expectedBlock, numChannels, i))),
                                      expectedBlock, numChannels, i);

                      // The path under test hands both filters to the chain in a single call on
                      // the same block.
                      along.processBlockThen (alongFilters[0], alongFilters[1], actualBlock, numChannels, length);
                  });

        // memcmp compares raw bits, so +0 against -0, which == would call equal, also counts as a
        // difference.
        for (int ch = 0; ch < numChannels; ++ch)
            EXPECT_EQ (std::memcmp (expected[static_cast<size_t> (ch)].data(), actual[static_cast<size_t> (ch)].data(),
                                    expected[0].size() * sizeof (float)),
                       0)
                << numChannels << " channels, channel " << ch;
    }
}

TEST (LineInputEqChain, StereoSidechainDividesByTwo)
{
    // A signal on one channel of a stereo block drives the presence band as half of it does in
    // a mono block. The chain is linear apart from that band, so the outputs differ by exactly 2.
    LineInputEqChain mono, stereo;
    for (auto* chain : { &mono, &stereo })
        chain->prepare (test_signals::spec (fs), withMaxCut (LineVoicings::line1, unreachableCutDb));

    const auto input = test_signals::sine (presenceHz, fs, 24000, 0.6f);
    auto halfInput = input;
    for (auto& sample : halfInput)
        sample *= 0.5f;

    // With channel 1 silent, the stereo side-chain level is input / 2, the same level the mono
    // chain gets from halfInput.
    const auto stereoOut = process (stereo, { input, std::vector<float> (input.size(), 0.0f) })[0];
    const auto monoOut = process (mono, { halfInput })[0];

    // Halving and doubling by 0.5 and 2 are exact scalings in float, so equality is exact rather
    // than approximate.
    for (size_t i = 0; i < input.size(); ++i)
        ASSERT_EQ (stereoOut[i], 2.0f * monoOut[i]) << "sample " << i;
}

// A voicing, plus a function that writes settings into one of its bands while leaving its first
// field false.
struct DisabledBandCase
{
    const char* name;
    LineVoicing voicing;
    void (*fillDisabledBand) (LineVoicing&);
};

void PrintTo (const DisabledBandCase& c, std::ostream* os) { *os << c.name; }

class LineInputEqChainDisabledBand : public testing::TestWithParam<DisabledBandCase>
{
};

INSTANTIATE_TEST_SUITE_P (Voicings, LineInputEqChainDisabledBand,
                          testing::Values (DisabledBandCase { "Line2Band0", LineVoicings::line2,
                                                              [] (LineVoicing& v) {
                                                                  // Values that must have no effect: the test requires
                                                                  // output identical to the unmodified voicing's.
                                                                  v.lowShelf = { false, 150.0f, 0.7071f, 12.0f };
                                                              } },
                                           DisabledBandCase { "Line1Band3", LineVoicings::line1,
                                                              [] (LineVoicing& v) {
                                                                  v.bells[2] = { false, 1000.0f, 1.0f, -12.0f };
                                                              } }),
                          [] (const auto& testCase) { return std::string (testCase.param.name); });

TEST_P (LineInputEqChainDisabledBand, IsNeitherSetUpNorRun)
{
    auto filled = GetParam().voicing;
    GetParam().fillDisabledBand (filled);
    LineInputEqChain plain, withSettings;
    plain.prepare (test_signals::spec (fs), GetParam().voicing);
    withSettings.prepare (test_signals::spec (fs), filled);

    const std::vector<std::vector<float>> input { noise (9600, 11, 0.5f), noise (9600, 12, 0.5f) };
    // Per-sample exact equality of both channels.
    EXPECT_EQ (process (withSettings, input), process (plain, input));
}

TEST (LineInputEqChain, OutputTrimAtOrBelowMinus100DecibelsIsSilence)
{
    // Both -100 dB and -140 dB must give exactly 0.0f for every sample of loud noise.
    for (auto trimDb : { -100.0f, -140.0f })
    {
        auto voicing = LineVoicings::line1;
        voicing.outputTrimDb = trimDb;
        LineInputEqChain chain;
        chain.prepare (test_signals::spec (fs), voicing);

        const auto output = process (chain, { noise (4800, 13, 0.9f) })[0];
        for (auto sample : output)
            ASSERT_EQ (sample, 0.0f) << "trim " << trimDb;
    }
}

TEST (LineInputEqChain, EmptyBlocksAreIgnored)
{
    LineInputEqChain chain;
    chain.prepare (test_signals::spec (fs), LineVoicings::line1);

    float sample = 0.25f;
    float* channels[] { &sample };
    // A block of zero samples, and then a block with zero channels; neither may touch the sample.
    chain.processBlock (channels, 1, 0);
    chain.processBlock (channels, 0, 1);
    EXPECT_EQ (sample, 0.25f);
}
} // namespace
