/*
 * Tests the processor's block handling through the test_support harness: splitting host blocks
 * into prepared-size sub-blocks, the per-sub-block gain ramp, the input meter, both bypass paths
 * and their latency, recovery after non-finite input, oversized host blocks and the clip flag.
 * Most tests build a second processor and demand bit-identical output, so any hidden state or
 * timing difference shows up as a mismatch.
 */
#include "ProcessorHarness.h"
#include "TestSignals.h"

#include <gtest/gtest.h>

using test_support::makePreparedProcessor;
using test_support::multichannel;
using test_support::render;
using test_support::renderHostBypassed;
using test_support::setParameter;

namespace
{
constexpr double rate = 48000.0;

// A 220 Hz tone at 0.2 plus a 1733 Hz tone at 0.1, so the peak is at most 0.3. The signal is mono;
// multichannel copies it to each channel.
std::vector<float> testSignal (int numSamples, double sampleRate = rate)
{
    auto a = test_signals::sine (220.0, sampleRate, numSamples, 0.2f);
    const auto b = test_signals::sine (1733.0, sampleRate, numSamples, 0.1f, 0.3);
    for (size_t i = 0; i < a.size(); ++i)
        a[i] += b[i];
    return a;
}

// Walks only a's channels and samples, from `from` on, with an exact comparison, so b must be at
// least as large as a.
bool identical (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b, int from = 0)
{
    for (int ch = 0; ch < a.getNumChannels(); ++ch)
        for (int i = from; i < a.getNumSamples(); ++i)
            if (a.getSample (ch, i) != b.getSample (ch, i))
                return false;
    return true;
}

/** Copies the samples from `from` on into a new buffer. */
juce::AudioBuffer<float> tail (const juce::AudioBuffer<float>& buffer, int from)
{
    juce::AudioBuffer<float> result (buffer.getNumChannels(), buffer.getNumSamples() - from);
    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
        result.copyFrom (ch, 0, buffer, ch, from, result.getNumSamples());
    return result;
}
} // namespace

// A processor prepared for 512 splits a 1000-sample call into 512 and 488. Rendering in 512-sample
// blocks gives the same boundaries, so the output matches. Blocks of 500 move the sub-block edges
// and therefore the steps of the OUT_GAIN ramp, so the output differs.
TEST (BlockProcessing, LongHostBlocksAreSplitIntoPreparedSizeSubBlocks)
{
    const auto input = multichannel (testSignal (1000), 2);
    // A new processor on each call, so every render starts from the same state.
    const auto withRampingGain = [] (int blockSize, const juce::AudioBuffer<float>& in)
    {
        auto processor = makePreparedProcessor (rate, 512);
        setParameter (*processor, "OUT_GAIN", 12.0f);
        return render (*processor, in, blockSize);
    };

    const auto oneCall = withRampingGain (1000, input);
    EXPECT_TRUE (identical (oneCall, withRampingGain (512, input)));
    EXPECT_FALSE (identical (oneCall, withRampingGain (500, input)));
}

TEST (BlockProcessing, OutputGainRampsLinearlyWithinSubBlocksAndArrivesAfter20Ms)
{
    constexpr int blockSize = 64;
    const auto input = multichannel (testSignal (2400), 2);

    auto reference = makePreparedProcessor (rate, blockSize);
    const auto steady = render (*reference, input, blockSize);

    auto processor = makePreparedProcessor (rate, blockSize);
    setParameter (*processor, "OUT_GAIN", 12.0f);
    const auto ramped = render (*processor, input, blockSize);

    const auto gainAt = [&] (int i) { return ramped.getSample (0, i) / steady.getSample (0, i); };
    // Worked example with 64-sample blocks at i = 100: block 1 runs from 0.8 dB to 1.6 dB, which
    // is a gain of 1.0965 to 1.2023. Sample 36 of 64 along the block gives about 1.1560.
    const auto expectedGain = [&] (int i)
    {
        // 20 ms = 960 samples of 12 dB, moved once per sub-block, then interpolated linearly inside it.
        const auto block = i / blockSize;
        const auto dbAt = [] (int samples) { return 12.0 * juce::jmin (samples, 960) / 960.0; };
        const auto start = std::pow (10.0, dbAt (block * blockSize) / 20.0);
        const auto end = std::pow (10.0, dbAt ((block + 1) * blockSize) / 20.0);
        return start + (i % blockSize) * (end - start) / blockSize;
    };

    for (int i = 0; i < 2400; ++i)
    {
        // Near zero crossings the ratio of two tiny samples is meaningless, so those samples are
        // skipped.
        if (std::abs (steady.getSample (0, i)) < 1.0e-3f)
            continue;

        ASSERT_NEAR (gainAt (i), expectedGain (i), 2.0e-5) << i;
        // 960 samples is exactly 15 blocks of 64, so the ramp ends on a sub-block edge and the
        // gain is 12 dB, about 3.981, from then on.
        if (i >= 960)
        {
            ASSERT_NEAR (gainAt (i), std::pow (10.0, 12.0 / 20.0), 1.0e-5) << i;
        }
    }
}

TEST (BlockProcessing, InputMeterShowsTheLevelAfterTheInputGain)
{
    // A constant input: its RMS is its value, whatever the meter's rise and fall times.
    auto processor = makePreparedProcessor (rate, 480);
    // A constant 0.1 reads -20 dBFS, and after +12 dB of input gain it should read -8. The second
    // render continues on the same processor.
    const auto input = multichannel (std::vector<float> (48000, 0.1f), 2);

    render (*processor, input, 480);
    EXPECT_NEAR (processor->getMeterValues().inputLevelDb, -20.0, 0.01);

    setParameter (*processor, "IN_GAIN", 12.0f);
    render (*processor, input, 480);
    EXPECT_NEAR (processor->getMeterValues().inputLevelDb, -8.0, 0.01);
}

enum class BypassPath
{
    footswitch, // the plug-in's own BYPASS parameter
    host // the host's bypass, which calls processBlockBypassed
};

class FullBypass : public testing::TestWithParam<std::tuple<BypassPath, double, int>>
{
};

// The footswitch path sets BYPASS; the host path leaves it off and uses processBlockBypassed.
// CUERPO and OUT_GAIN are set to non-neutral values so that any processing leaking into the bypass
// would show. Either way the output must be zeros for 8 samples, then the input unchanged, at
// every rate and block size.
TEST_P (FullBypass, OutputIsTheInputDelayedByTheReportedLatency)
{
    const auto [path, sampleRate, blockSize] = GetParam();
    auto processor = makePreparedProcessor (sampleRate, blockSize);
    setParameter (*processor, "BYPASS", path == BypassPath::footswitch ? 1.0f : 0.0f);
    setParameter (*processor, "CUERPO", 6.0f);
    setParameter (*processor, "OUT_GAIN", -9.0f);
    processor->prepareToPlay (sampleRate, blockSize);

    const auto input = multichannel (testSignal (6000, sampleRate), 2);
    const auto output = path == BypassPath::footswitch ? render (*processor, input, blockSize)
                                                       : renderHostBypassed (*processor, input, blockSize);
    const auto delay = processor->getLatencySamples();
    EXPECT_EQ (delay, 8);

    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < 6000; ++i)
            ASSERT_EQ (output.getSample (ch, i), i < delay ? 0.0f : input.getSample (ch, i - delay)) << i;

    EXPECT_EQ (processor->getMeterValues().gainReductionDb, 0.0f);
}

// Two paths, three rates and three block sizes make 18 cases. A block size of 1 covers one-sample
// host blocks.
INSTANTIATE_TEST_SUITE_P (RatesAndBlockSizes, FullBypass,
                          testing::Combine (testing::Values (BypassPath::footswitch, BypassPath::host),
                                            testing::Values (44100.0, 48000.0, 96000.0), testing::Values (1, 64, 512)));

// The host's bypass reads the same delay line as the footswitch's, so switching from one to the
// other (in host blocks longer than announced, too) leaves no gap and no jump.
TEST (BlockProcessing, HostBypassContinuesTheFootswitchBypassWithoutAGap)
{
    auto processor = makePreparedProcessor (rate, 256, 2, { { "BYPASS", 1.0f } });
    const auto signal = testSignal (4096);
    const auto firstHalf = multichannel ({ signal.begin(), signal.begin() + 2048 }, 2);
    const auto secondHalf = multichannel ({ signal.begin() + 2048, signal.end() }, 2);

    render (*processor, firstHalf, 256);
    // Samples 0 to 7 of this output come from the end of the footswitch-bypassed first half, which
    // proves the delay line carried over between the two paths. The host blocks of 1000 are longer
    // than the prepared 256. Only channel 1 is checked.
    const auto output = renderHostBypassed (*processor, secondHalf, 1000);

    for (int i = 0; i < 2048; ++i)
        ASSERT_EQ (output.getSample (1, i), signal[static_cast<size_t> (2048 + i - 8)]) << i;
}

TEST (BlockProcessing, LeavingFullBypassRestartsFromClearedStateAndFadesBackIn720Samples)
{
    constexpr int blockSize = 96;
    // 9600 is exactly 100 blocks of 96, so the switch lands on a block boundary where the callback
    // sees start == 9600.
    constexpr int switchOffAt = 9600;
    const auto input = multichannel (testSignal (14400), 2);

    auto processor = makePreparedProcessor (rate, blockSize);
    setParameter (*processor, "OUT_GAIN", -6.0f);
    setParameter (*processor, "BYPASS", 1.0f);
    processor->reset();
    const auto output = render (*processor, input, blockSize,
                                [&] (int start)
                                {
                                    if (start == switchOffAt)
                                        setParameter (*processor, "BYPASS", 0.0f);
                                });

    // A processor that never saw the earlier audio, started at the switch.
    auto fresh = makePreparedProcessor (rate, blockSize);
    setParameter (*fresh, "OUT_GAIN", -6.0f);
    fresh->reset();
    // Both processors get OUT_GAIN and then reset, so they differ only in the bypassed history.
    const auto freshOutput = render (*fresh, tail (input, switchOffAt), blockSize);

    int lastDifferent = -1;
    for (int i = 0; i < freshOutput.getNumSamples(); ++i)
        if (output.getSample (0, switchOffAt + i) != freshOutput.getSample (0, i))
            lastDifferent = i;

    // The last differing sample is 718 samples after the switch, and from 719 on the two outputs
    // agree bit for bit. That is 720 samples, or 15 ms at 48 kHz.
    EXPECT_EQ (lastDifferent + 2, 720);
}

TEST (BlockProcessing, NonFiniteInputSilencesTheSubBlockAndProcessingRecovers)
{
    constexpr int blockSize = 128;
    const auto input = testSignal (1280);

    for (const auto poison : { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity() })
    {
        auto poisoned = multichannel (input, 2);
        // Samples 256 to 383 are exactly the third 128-sample sub-block, poisoned on channel 1
        // only. Both channels of that sub-block must come out as zero.
        for (int i = 256; i < 384; ++i)
            poisoned.setSample (1, i, poison);

        auto processor = makePreparedProcessor (rate, blockSize);
        const auto output = render (*processor, poisoned, blockSize);

        for (int ch = 0; ch < 2; ++ch)
            for (int i = 256; i < 384; ++i)
                ASSERT_EQ (output.getSample (ch, i), 0.0f) << poison;

        auto fresh = makePreparedProcessor (rate, blockSize);
        const auto freshOutput = render (*fresh, tail (poisoned, 384), blockSize);
        // Output after the poisoned block must equal a processor that only ever saw the audio from
        // 384 on, so no filter state may survive the poison.
        EXPECT_TRUE (identical (tail (output, 384), freshOutput)) << poison;

        for (int i = 384; i < 1280; ++i)
            ASSERT_TRUE (std::isfinite (output.getSample (1, i)));
    }
}

TEST (BlockProcessing, HostBlocksLargerThanAnnouncedAreProcessed)
{
    const auto input = multichannel (testSignal (4096), 2);

    auto announced = makePreparedProcessor (rate, 256);
    setParameter (*announced, "OUT_GAIN", 5.0f);
    const auto expected = render (*announced, input, 256);

    auto oversized = makePreparedProcessor (rate, 256);
    setParameter (*oversized, "OUT_GAIN", 5.0f);
    // One 4096-sample call must split into 16 sub-blocks of 256 and reproduce the 256-block render
    // exactly.
    EXPECT_TRUE (identical (render (*oversized, input, 4096), expected));
}

TEST (BlockProcessing, ClipFlagsLightOnFullScaleInput)
{
    auto processor = makePreparedProcessor (rate, 512);
    // A constant 1.0 input must light the input clip flag and push the input meter above -20 dB.
    render (*processor, multichannel (std::vector<float> (512, 1.0f), 2), 512);
    EXPECT_TRUE (processor->getMeterValues().inputClip);
    EXPECT_GT (processor->getMeterValues().inputLevelDb, -20.0f);
}
