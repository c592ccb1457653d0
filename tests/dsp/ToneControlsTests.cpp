// The tone controls glide their gains across a whole sub-block, whatever its length: a block
// longer than the prepared size runs in pieces, and must give the bits of the same block run in
// one piece by an instance prepared for it.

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
