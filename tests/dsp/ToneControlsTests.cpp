// The tone controls glide their gains across a whole sub-block, whatever its length: a block
// longer than the prepared size runs in pieces, and must give the bits of the same block run in
// one piece by an instance prepared for it.

#include "../../dsp/SvfEqBand.h"
#include "../../dsp/ToneControls.h"
#include "TestSignals.h"

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace
{
std::vector<std::vector<float>> renderInBlocks (int preparedBlockSize, const std::vector<int>& blockLengths)
{
    ToneControls tone;
    tone.prepare (test_signals::spec (48000.0, 2, preparedBlockSize));
    tone.snapTo ({ 3.0f, 4.0f, -2.5f, 5.0f });

    std::vector<std::vector<float>> channels (2);
    juce::Random random (3);
    int total = 0;
    for (const auto length : blockLengths)
        total += length;
    for (auto& channel : channels)
        for (int i = 0; i < total; ++i)
            channel.push_back (0.5f * (random.nextFloat() * 2.0f - 1.0f));

    // Every control moves, MADERA through 0 dB, in every block.
    const ToneControls::Settings moves[] { { -4.0f, 6.0f, 5.0f, -3.0f },
                                           { 2.0f, -1.0f, 0.0f, 8.0f },
                                           { 0.0f, 3.0f, -6.0f, 0.5f } };
    int start = 0, index = 0;
    for (const auto length : blockLengths)
    {
        float* pointers[] { channels[0].data() + start, channels[1].data() + start };
        tone.process (juce::dsp::AudioBlock<float> (pointers, 2, static_cast<size_t> (length)), moves[index++ % 3]);
        start += length;
    }
    return channels;
}
} // namespace

TEST (ToneControls, ABlockLongerThanPreparedGlidesAsOneBlock)
{
    const std::vector<int> lengths { 300, 1000, 64, 4096, 65, 1 };
    const auto inPieces = renderInBlocks (64, lengths);
    const auto whole = renderInBlocks (4096, lengths);

    for (size_t ch = 0; ch < 2; ++ch)
        EXPECT_EQ (std::memcmp (inPieces[ch].data(), whole[ch].data(), whole[ch].size() * sizeof (float)), 0)
            << "channel " << ch;
}

// FOCO alone, moved in every sub-block: its bell (4 kHz, Q 1.41) and its trim (8.8 kHz, Q 0.44,
// -3 dB for every 12 dB of boost) must be exactly two plain bands per channel whose gains step
// sample by sample from the last setting to the new one, landing on it at the sub-block's end.
TEST (ToneControls, MovingFocoIsItsTwoBandsGlidingSampleBySample)
{
    constexpr double rate = 48000.0;
    ToneControls tone;
    tone.prepare (test_signals::spec (rate, 2, 512));
    tone.snapTo ({});

    SvfEqBand bell[2], trim[2];
    for (auto& band : bell)
        band.prepare (test_signals::spec (rate), { 4000.0f, 1.41f, SvfEqBand::Type::Bell });
    for (auto& band : trim)
        band.prepare (test_signals::spec (rate), { 8800.0f, 0.44f, SvfEqBand::Type::Bell });
    const auto trimFor = [] (float db) { return db > 0.0f ? db / 12.0f * -3.0f : 0.0f; };
    const auto rampAt = [] (float from, float to, int n, int step)
    { return step == n ? to : from + static_cast<float> (step) * ((to - from) / static_cast<float> (n)); };

    juce::Random random (5);
    float previousDb = 0.0f;
    const int lengths[] { 32, 7, 1, 64, 300, 13, 512, 2, 45 };
    for (int round = 0; round < 6; ++round)
        for (const auto n : lengths)
        {
            const auto nowDb = random.nextFloat() * 24.0f - 12.0f;
            std::vector<float> channels[2], expected[2];
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < n; ++i)
                    channels[ch].push_back (random.nextFloat() - 0.5f);

            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < n; ++i)
                {
                    const auto db = rampAt (previousDb, nowDb, n, i + 1);
                    const auto trimDb = rampAt (trimFor (previousDb), trimFor (nowDb), n, i + 1);
                    expected[ch].push_back (
                        trim[ch].processSample (bell[ch].processSample (channels[ch][(size_t) i], db), trimDb));
                }

            float* pointers[] { channels[0].data(), channels[1].data() };
            tone.process (juce::dsp::AudioBlock<float> (pointers, 2, static_cast<size_t> (n)),
                          { 0.0f, 0.0f, nowDb, 0.0f });
            previousDb = nowDb;

            for (int ch = 0; ch < 2; ++ch)
                ASSERT_EQ (
                    std::memcmp (channels[ch].data(), expected[ch].data(), static_cast<size_t> (n) * sizeof (float)), 0)
                    << "round " << round << ", block of " << n << ", channel " << ch;
        }
}
