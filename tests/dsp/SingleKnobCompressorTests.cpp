/*
 * Checks the single-knob compressor's knob law, attack and release timing, stereo linking,
 * latency, reset, and its handling of empty, unprepared and faulty input. The process helper cuts
 * per-channel vectors into blocks, copies each block into one reusable buffer, runs the compressor
 * on it in place, copies the result back and records the reduction reported after that block.
 * Fixtures are parameterised over channel count, knob amount, which channel is loud, and kinds of
 * bad input. PlainCompressor restates the gain computation as one per-frame loop, and the bit
 * tests feed both it and the compressor the same blocks and compare every bit.
 */
#include "../../dsp/DecibelGain.h"
#include "../../dsp/LevelMaths.h"
#include "../../dsp/OnePoleCoefficient.h"
#include "../../dsp/PolyphaseOversampler.h"
#include "../../dsp/Saturator.h"
#include "../../dsp/SingleKnobCompressor.h"
#include "TestSignals.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace
{
constexpr double fs = 48000.0;
// At 48 kHz a 480-sample block lasts 10 ms, which gives the 100 reduction readings per second that
// the release test assumes.
constexpr int blockSize = 480;

/** Runs every channel's samples through the compressor block by block and keeps each block's reduction. */
struct Run
{
    std::vector<std::vector<float>> output;
    std::vector<float> reductionsDb;
};

// Takes the channels by value and overwrites that copy block by block; every channel must be as
// long as channel 0, and the last block is shorter when needed, e.g. 1000 samples in 480s run as
// 480, 480 and 40.
Run process (SingleKnobCompressor& compressor, std::vector<std::vector<float>> channels, float amount,
             int block = blockSize)
{
    const auto numChannels = static_cast<int> (channels.size());
    const auto numSamples = static_cast<int> (channels[0].size());
    juce::AudioBuffer<float> buffer (numChannels, block);
    Run run;

    for (int start = 0; start < numSamples; start += block)
    {
        const auto length = std::min (block, numSamples - start);
        // The last argument lets the buffer shrink for a short final block without reallocating;
        // the contents need not be kept because the copy below replaces them.
        buffer.setSize (numChannels, length, false, false, true);

        for (int ch = 0; ch < numChannels; ++ch)
            buffer.copyFrom (ch, 0, channels[static_cast<size_t> (ch)].data() + start, length);

        compressor.process (juce::dsp::AudioBlock<float> (buffer), { amount });
        run.reductionsDb.push_back (compressor.getGainReductionDb());

        for (int ch = 0; ch < numChannels; ++ch)
            std::copy_n (buffer.getReadPointer (ch), length, channels[static_cast<size_t> (ch)].data() + start);
    }

    run.output = std::move (channels);
    return run;
}

// Both amplitudes are measured over the same span, from fromSample to the end, so the settling
// start is left out; 4800 samples skip the first 0.1 s.
double amplitudeRatio (const std::vector<float>& output, const std::vector<float>& input, double frequencyHz,
                       int fromSample)
{
    const auto length = static_cast<int> (input.size()) - fromSample;
    return test_signals::amplitudeAt (output.data() + fromSample, length, frequencyHz, fs)
           / test_signals::amplitudeAt (input.data() + fromSample, length, frequencyHz, fs);
}

class SingleKnobCompressorTest : public testing::TestWithParam<int>
{
protected:
    // Each case prepares for its parameter's channel count, 1 or 2, with 480-sample blocks; tests
    // that need another block size prepare again.
    void SetUp() override { compressor.prepare (test_signals::spec (fs, GetParam(), blockSize)); }

    std::vector<std::vector<float>> channels (const std::vector<float>& signal) const
    {
        return std::vector<std::vector<float>> (static_cast<size_t> (GetParam()), signal);
    }

    SingleKnobCompressor compressor;
};

INSTANTIATE_TEST_SUITE_P (MonoAndStereo, SingleKnobCompressorTest, testing::Values (1, 2),
                          [] (const auto& testCase) { return testCase.param == 1 ? "Mono" : "Stereo"; });

TEST_P (SingleKnobCompressorTest, KnobAtZeroOnlyAppliesTheFixedOutputGain)
{
    // At knob 0 and a 0.01 level there is no drive and 0 dB make-up, so the expected ratio is the
    // 0.95 trim times the saturator's 1.05 small-signal gain, 0.9975.
    const auto input = test_signals::sine (1000.0, fs, 48000, 0.01f);
    const auto run = process (compressor, channels (input), 0.0f);

    for (const auto& channel : run.output)
        EXPECT_NEAR (amplitudeRatio (channel, input, 1000.0, 4800), 0.95 * 1.05, 2.0e-4);

    // With zero drive the detector target is 1, so the gain never leaves unity and every block
    // reports exactly 0 dB.
    for (auto reductionDb : run.reductionsDb)
        ASSERT_EQ (reductionDb, 0.0f);
}

TEST_P (SingleKnobCompressorTest, FullKnobOnAFullScaleSineReducesByAbout22Decibels)
{
    // Drive is 15 at full knob, so a peak near 1 gives a target of 1 / (1 + 0.75 × 15) = 1 /
    // 12.25, about −21.8 dB.
    const auto run = process (compressor, channels (test_signals::sine (1000.0, fs, 48000, 1.0f)), 1.0f);

    EXPECT_NEAR (run.reductionsDb.back(), -22.0, 0.5);
}

TEST_P (SingleKnobCompressorTest, AttackTakesAboutOneAndAHalfMilliseconds)
{
    // One-sample blocks make the published reduction follow the gain sample by sample.
    compressor.prepare (test_signals::spec (fs, GetParam(), 1));
    // A constant 0.5 at full knob settles at 1 / (1 + 0.75 × 15 × 0.5) ≈ 0.151, about −16.4 dB;
    // 4800 samples is 0.1 s.
    std::vector<float> input (4800, 0.5f);
    const auto run = process (compressor, channels (input), 1.0f, 1);

    const auto settledGain = std::pow (10.0f, run.reductionsDb.back() / 20.0f);
    // The gain 63.2 % of the way down from 1 to the settled gain; e.g. a settled 0.151 gives 1 −
    // 0.632 × 0.849 ≈ 0.463.
    const auto oneTimeConstant = 1.0f - 0.632f * (1.0f - settledGain);
    const auto crossing = std::find_if (run.reductionsDb.begin(), run.reductionsDb.end(),
                                        [&] (float db) { return std::pow (10.0f, db / 20.0f) < oneTimeConstant; });
    // Each reduction entry covers one input sample here, so the index of the first entry below
    // that gain divided by 48000 is the time; 72 samples would be 1.5 ms.
    const auto milliseconds = 1000.0 * static_cast<double> (crossing - run.reductionsDb.begin()) / fs;

    EXPECT_NEAR (milliseconds, 1.5, 0.15);
}

TEST_P (SingleKnobCompressorTest, ReleaseStartsSlowlySpeedsUpAndSnapsToNoReduction)
{
    // Half a second of full-scale tone followed by ten seconds of silence, 1050 blocks in all, of
    // which the first 50 hold the tone.
    auto signal = test_signals::sine (1000.0, fs, 24000, 1.0f);
    signal.resize (24000 + 10 * 48000, 0.0f);
    const auto run = process (compressor, channels (signal), 1.0f);
    const auto& reductions = run.reductionsDb;
    const size_t burstBlocks = 50;
    const auto blocksPerSecond = 100.0;

    EXPECT_NEAR (*std::min_element (reductions.begin(), reductions.end()), -22.0, 0.5);

    // Seconds of silence until the gain is back above a value.
    const auto secondsUntil = [&] (double gain)
    {
        const auto found = std::find_if (reductions.begin() + burstBlocks, reductions.end(),
                                         [&] (float r) { return std::pow (10.0, r / 20.0) >= gain; });
        return static_cast<double> (found - reductions.begin() - static_cast<long> (burstBlocks)) / blocksPerSecond;
    };

    // Time to cover 63 % of the way from a gain to 1: seconds from deep reduction, tens of
    // milliseconds from light reduction.
    const auto timeConstantFrom = [&] (double gain)
    { return secondsUntil (gain + 0.632 * (1.0 - gain)) - secondsUntil (gain); };
    // The deepest gain is near 1 / 12.25 ≈ 0.082; under the release law of the plain loop below,
    // the time constant starts near 0.06 + 4.5 × 0.918 ≈ 4.19 s and shortens as the gain rises,
    // while from 0.98 it is 0.15 s.
    const auto deepest = std::pow (10.0, *std::min_element (reductions.begin(), reductions.end()) / 20.0);
    EXPECT_GT (timeConstantFrom (deepest), 1.5);
    EXPECT_LT (timeConstantFrom (deepest), 4.56);
    EXPECT_LT (timeConstantFrom (0.98), 0.2);

    // Once the gain comes within 1e−9 of unity it snaps to exactly 1, so the reduction then reads
    // exactly 0 dB, which the loop below requires of every later block.
    const auto recovered = secondsUntil (1.0);
    EXPECT_GT (recovered, 3.0);
    EXPECT_LT (recovered, 8.0);

    for (auto r = reductions.begin() + burstBlocks + static_cast<long> (recovered * blocksPerSecond);
         r != reductions.end(); ++r)
        ASSERT_EQ (*r, 0.0f);
}

TEST_P (SingleKnobCompressorTest, OutputIsDelayedByTheReportedLatency)
{
    // At knob 0 a quiet low tone passes linearly; its phase delay is the oversampler's latency.
    const auto frequencyHz = 100.0;
    const auto input = test_signals::sine (frequencyHz, fs, 48000, 0.01f);
    const auto output = process (compressor, channels (input), 0.0f).output[0];

    // Correlates the second half second with a sine and a cosine at the tone; 24000 samples at 100
    // Hz are 50 whole periods, so atan2 of the two sums gives the tone's phase.
    const auto phaseOf = [&] (const std::vector<float>& signal)
    {
        double sinSum = 0.0, cosSum = 0.0;
        for (size_t i = 24000; i < signal.size(); ++i)
        {
            const auto phase = 2.0 * M_PI * frequencyHz * static_cast<double> (i) / fs;
            sinSum += signal[i] * std::sin (phase);
            cosSum += signal[i] * std::cos (phase);
        }
        return std::atan2 (cosSum, sinSum);
    };

    // A phase lag becomes samples by dividing by 2π × 100 and multiplying by 48000, e.g. 0.01 rad
    // is about 0.76 samples; the difference is not unwrapped, so only delays under half a period,
    // 240 samples, read correctly.
    const auto delaySamples = (phaseOf (input) - phaseOf (output)) / (2.0 * M_PI * frequencyHz) * fs;
    EXPECT_GT (compressor.getLatencyInSamples(), 0.0f);
    EXPECT_NEAR (delaySamples, compressor.getLatencyInSamples(), 0.05);
}

TEST_P (SingleKnobCompressorTest, NonFiniteInputIsClearedByReset)
{
    // A block of NaN at full knob reaches whatever state the compressor keeps; reset must clear
    // all of it for the later sine to come out finite.
    process (compressor, channels (std::vector<float> (blockSize, std::numeric_limits<float>::quiet_NaN())), 1.0f);
    compressor.reset();

    const auto run = process (compressor, channels (test_signals::sine (1000.0, fs, 4800, 0.5f)), 1.0f);
    for (const auto& channel : run.output)
        for (auto sample : channel)
            ASSERT_TRUE (std::isfinite (sample));
    EXPECT_TRUE (std::isfinite (run.reductionsDb.back()));
}

TEST_P (SingleKnobCompressorTest, ResetReturnsTheGainToUnity)
{
    process (compressor, channels (test_signals::sine (1000.0, fs, 4800, 1.0f)), 1.0f);
    compressor.reset();

    // At 0.001 the steady target is 1 / (1 + 0.75 × 15 × 0.001) ≈ −0.097 dB, just above the −0.1
    // dB bound; without reset the release from about −22 dB would take seconds.
    const auto run = process (compressor, channels (test_signals::sine (1000.0, fs, 480, 0.001f)), 1.0f);
    EXPECT_GT (run.reductionsDb.front(), -0.1f);
}

TEST_P (SingleKnobCompressorTest, HotInputStaysBounded)
{
    // A tenfold overdriven tone must stay under 1.1 at the output, and the gain's 0.001 floor
    // keeps every reduction at or above −60 dB.
    const auto run = process (compressor, channels (test_signals::sine (200.0, fs, 48000, 10.0f)), 1.0f);

    for (const auto& channel : run.output)
        for (auto sample : channel)
            ASSERT_LT (std::abs (sample), 1.1f);

    for (auto reductionDb : run.reductionsDb)
        ASSERT_GE (reductionDb, -60.0f);
}

TEST_P (SingleKnobCompressorTest, LongerBlockThanPreparedEqualsPreparedSizePieces)
{
    SingleKnobCompressor pieces;
    pieces.prepare (test_signals::spec (fs, GetParam(), blockSize));
    const auto input = channels (test_signals::sine (700.0, fs, 4 * blockSize, 0.8f));

    // One 1920-sample block against four 480-sample ones: the longer block is worked in
    // prepared-size pieces, so samples match exactly and its single reduction is the lowest of the
    // four.
    const auto whole = process (compressor, input, 0.7f, 4 * blockSize);
    const auto inPieces = process (pieces, input, 0.7f, blockSize);

    EXPECT_EQ (whole.output, inPieces.output);
    EXPECT_EQ (whole.reductionsDb.front(),
               *std::min_element (inPieces.reductionsDb.begin(), inPieces.reductionsDb.end()));
}

// The knob's law between its ends: make-up 7 dB per unit times 0.95, drive 15 a^2, and the
// release that the depth of the reduction sets. Figures from the closed forms.
class SingleKnobCompressorLaw : public testing::TestWithParam<float>
{
protected:
    void SetUp() override { compressor.prepare (test_signals::spec (fs, 1, blockSize)); }

    // Make-up is 7 dB per unit of knob before the 0.95 trim; e.g. 0.5 gives 10^(3.5 / 20) × 0.95 ≈
    // 1.42.
    static double makeupGain (double amount) { return std::pow (10.0, 7.0 * amount / 20.0) * 0.95; }

    /** Gain that a steady peak settles at: 1 / (1 + 0.75 drive peak). */
    static double settledGain (double amount, double peak)
    {
        // E.g. amount 0.5 and peak 0.5: drive is 3.75, so 1 / (1 + 0.75 × 3.75 × 0.5) ≈ 0.416,
        // about −7.6 dB.
        return 1.0 / (1.0 + 0.75 * 15.0 * amount * amount * peak);
    }

    SingleKnobCompressor compressor;
};

INSTANTIATE_TEST_SUITE_P (Intermediate, SingleKnobCompressorLaw, testing::Values (0.25f, 0.5f, 0.75f),
                          [] (const auto& testCase) { return "Amount" + std::to_string (int (testCase.param * 100)); });

TEST_P (SingleKnobCompressorLaw, QuietSignalGetsTheMakeupGain)
{
    const auto amount = GetParam();
    // At this level the lower bound allows only a tiny reduction, e.g. a settled gain of about
    // 0.9994 at amount 0.75.
    const auto peak = 1.0e-4;
    const auto input = test_signals::sine (1000.0, fs, 48000, static_cast<float> (peak));
    const auto ratio = amplitudeRatio (process (compressor, { input }, amount).output[0], input, 1000.0, 4800);

    // The saturator's 1.05 at small levels; the detector may hold the gain at most at its target.
    const auto unreduced = makeupGain (amount) * 1.05;
    EXPECT_LT (ratio, unreduced * (1.0 + 2.0e-4));
    EXPECT_GT (ratio, unreduced * settledGain (amount, peak) * (1.0 - 2.0e-4));
}

TEST_P (SingleKnobCompressorLaw, SteadyPeakSettlesAtTheDriveTarget)
{
    const auto amount = GetParam();
    const auto run = process (compressor, { std::vector<float> (24000, 0.5f) }, amount);

    EXPECT_NEAR (run.reductionsDb.back(), 20.0 * std::log10 (settledGain (amount, 0.5)), 0.02);
}

TEST_P (SingleKnobCompressorLaw, ReleaseTimeFollowsTheDepthOfTheReduction)
{
    // With tau = 0.06 + 4.5 (1 - g) and target 1, dg/dt = (1 - g) / tau, so the time to cover
    // 63.2 % of the way from g0 to 1 is 0.06 ln (1 / 0.368) + 4.5 (g1 - g0).
    const auto amount = GetParam();
    // 16-sample blocks give a reduction reading every third of a millisecond, so the release time
    // resolves finely.
    constexpr int block = 16;
    const auto burst = 24000;
    compressor.prepare (test_signals::spec (fs, 1, block));

    std::vector<float> input (static_cast<size_t> (burst), 0.5f);
    input.resize (static_cast<size_t> (burst + 5 * 48000), 0.0f);
    const auto run = process (compressor, { input }, amount, block);

    const auto g0 = settledGain (amount, 0.5);
    const auto g1 = g0 + 0.632 * (1.0 - g0);
    // E.g. amount 0.5: g0 ≈ 0.416 and g1 ≈ 0.785, so about 0.060 + 4.5 × 0.369 ≈ 1.72 s, checked
    // within 3 % plus 2 ms.
    const auto expectedSeconds = 0.06 * std::log (1.0 / 0.368) + 4.5 * (g1 - g0);

    const auto first = run.reductionsDb.begin() + burst / block;
    const auto reached =
        std::find_if (first, run.reductionsDb.end(), [&] (float db) { return std::pow (10.0, db / 20.0) >= g1; });
    ASSERT_NE (reached, run.reductionsDb.end());
    const auto seconds = static_cast<double> ((reached - first) * block) / fs;

    EXPECT_NEAR (seconds, expectedSeconds, 0.03 * expectedSeconds + 0.002);
}

struct LinkCase
{
    const char* name;
    int loudChannel;
};

void PrintTo (const LinkCase& c, std::ostream* os) { *os << c.name; }

class SingleKnobCompressorLink : public testing::TestWithParam<LinkCase>
{
};

INSTANTIATE_TEST_SUITE_P (EitherChannel, SingleKnobCompressorLink,
                          testing::Values (LinkCase { "LoudLeft", 0 }, LinkCase { "LoudRight", 1 }),
                          [] (const auto& testCase) { return std::string (testCase.param.name); });

TEST_P (SingleKnobCompressorLink, LouderChannelSetsTheGainOfBoth)
{
    const auto loud = GetParam().loudChannel;
    const auto quiet = 1 - loud;
    const auto quietSignal = test_signals::sine (1000.0, fs, 24000, 0.01f);

    std::vector<std::vector<float>> input (2);
    input[static_cast<size_t> (loud)] = test_signals::sine (300.0, fs, 24000, 1.0f);
    input[static_cast<size_t> (quiet)] = quietSignal;

    SingleKnobCompressor stereo, alone;
    stereo.prepare (test_signals::spec (fs, 2, blockSize));
    alone.prepare (test_signals::spec (fs, 1, blockSize));

    const auto linked = process (stereo, input, 1.0f).output[static_cast<size_t> (quiet)];
    const auto unlinked = process (alone, { quietSignal }, 1.0f).output[0];

    // The quiet channel alone is barely compressed; next to the loud one it is held down by many dB.
    const auto linkedDb = test_signals::toDb (amplitudeRatio (linked, quietSignal, 1000.0, 4800));
    const auto unlinkedDb = test_signals::toDb (amplitudeRatio (unlinked, quietSignal, 1000.0, 4800));
    // Alone the quiet tone gets the 7 dB make-up, the 0.9975 trim and saturator gain and about
    // −0.9 dB of reduction, near +6 dB; linked, the loud peak's roughly −21.8 dB applies instead,
    // near −15 dB.
    EXPECT_GT (unlinkedDb, 5.0);
    EXPECT_LT (linkedDb, unlinkedDb - 10.0);
}

TEST (SingleKnobCompressor, MonoBufferThroughAStereoPreparationEqualsMono)
{
    SingleKnobCompressor stereo, mono;
    stereo.prepare (test_signals::spec (fs, 2, blockSize));
    mono.prepare (test_signals::spec (fs, 1, blockSize));
    const std::vector<std::vector<float>> input { test_signals::sine (500.0, fs, 9600, 0.9f) };

    const auto fromStereo = process (stereo, input, 0.8f);
    const auto fromMono = process (mono, input, 0.8f);

    EXPECT_EQ (fromStereo.output, fromMono.output);
    EXPECT_EQ (fromStereo.reductionsDb, fromMono.reductionsDb);
}

/** The compressor as one plain loop over the oversampled frames: detector, gain and clip in the
    order the unit's faster loops must keep, so that its output matches to the bit even where
    NaN, infinity or denormals flow through. */
class PlainCompressor
{
public:
    void prepare (const juce::dsp::ProcessSpec& spec)
    {
        numChannels = spec.numChannels == 1 ? 1 : 2;
        pieceSize = static_cast<int> (spec.maximumBlockSize);
        oversampler.prepare ({ spec.sampleRate, spec.maximumBlockSize, static_cast<juce::uint32> (numChannels) },
                             { 1 });
        rate = 2.0 * spec.sampleRate;
        attackCoef = onePoleCoefficient (0.0015, rate);
    }

    float process (const juce::dsp::AudioBlock<float>& block, float amount)
    {
        // E.g. amount 0.6: 4.2 dB of make-up before the 0.95 trim, and a drive of 15 × 0.36 = 5.4.
        const auto makeup = DecibelGain::ofMakeup (7.0f * amount) * 0.95f;
        const auto drive = 15.0f * (amount * amount);
        // Buffer channels beyond the prepared count are left untouched; with no channels the loop
        // is skipped and the block reports 0 dB.
        const auto channels = std::min (static_cast<int> (block.getNumChannels()), numChannels);
        const auto numSamples = static_cast<int> (block.getNumSamples());
        auto blockMin = 1.0f;

        // E.g. 1000 samples with a 64-sample preparation run as fifteen pieces of 64 and one of
        // 40.
        for (int start = 0; channels > 0 && start < numSamples; start += pieceSize)
        {
            auto piece = block.getSubsetChannelBlock (0, static_cast<size_t> (channels))
                             .getSubBlock (static_cast<size_t> (start),
                                           static_cast<size_t> (std::min (pieceSize, numSamples - start)));
            auto up = oversampler.processSamplesUp (piece);
            auto* a = up.getChannelPointer (0);
            auto* b = channels > 1 ? up.getChannelPointer (1) : nullptr;
            auto pieceMin = 1.0f;

            for (size_t i = 0; i < up.getNumSamples(); ++i)
            {
                // std::max returns its first argument unless that compares less, so a NaN on the
                // right becomes the peak while a NaN on the left gives way to the right channel's
                // level.
                const auto peak = b != nullptr ? std::max (std::abs (b[i]), std::abs (a[i])) : std::abs (a[i]);
                // Computed in double; e.g. peak 0.5 at drive 15 gives 1 / (0.5 × 15 × 0.75 + 1) ≈
                // 0.151.
                const auto target = 1.0 / (std::max (static_cast<double> (peak * drive), 0.0) * 0.75 + 1.0);
                const auto frameGain = nextGain (target);
                // std::min returns its first argument unless the second compares less, so a NaN
                // frame gain replaces pieceMin; the unit under test must keep this argument order.
                pieceMin = std::min (frameGain, pieceMin);

                for (auto* samples : { a, b })
                    if (samples != nullptr)
                        samples[i] = 1.05f * Saturator::clampedTanh (samples[i] * (makeup * frameGain));
            }

            oversampler.processSamplesDown (piece);
            blockMin = std::min (blockMin, pieceMin);
        }

        // The block's lowest frame gain in dB; the 1e−6 floor bounds the result at −120 dB, while
        // nextGain already limits frame gains to 0.001, −60 dB.
        return 20.0f * LevelMaths::log10 (std::max (blockMin, 1.0e-6f));
    }

private:
    // Steps the one-pole gain state one frame toward target: attack when the target is below the
    // gain, a snap to exactly 1 within 1e−9 of unity, otherwise release.
    float nextGain (double target)
    {
        if (gain > target)
        {
            // Zeroing the countdown makes the first release frame after any attack recompute the
            // release coefficient at once.
            countdown = 0;
            gain = gain + (target - gain) * attackCoef;
        }
        else if (gain >= 0.999999999)
        {
            gain = 1.0;
            return 1.0f;
        }
        else
        {
            // Post-decrement: after a recompute the countdown runs from 8 down to 2 without one
            // and recomputes on the eighth frame, so the coefficient tracks the gain's depth every
            // 8 frames.
            if (countdown-- < 2)
            {
                countdown = 8;
                // Deeper reduction releases more slowly: a gain of 0.1 gives 0.06 + 4.05 = 4.11 s,
                // a gain of 0.98 gives 0.15 s.
                releaseCoef = onePoleCoefficient (0.06 + 4.5 * (1.0 - gain), rate);
            }

            gain = gain + (target - gain) * releaseCoef;
        }

        return juce::jlimit (0.001f, 1.0f, static_cast<float> (gain));
    }

    PolyphaseOversampler oversampler;
    int numChannels = 2, pieceSize = 1, countdown = 0;
    double rate = 96000.0, attackCoef = 0.0, releaseCoef = 0.0, gain = 1.0;
};

/** Where two runs first differ in their bits, or -1. Any NaN equals any NaN: the sign and payload
    a NaN comes out with follow the compiler's choice of operand order, vectorised or not. */
long firstDifference (const std::vector<float>& output, const std::vector<float>& expected)
{
    for (size_t i = 0; i < std::min (output.size(), expected.size()); ++i)
        if (! (std::isnan (output[i]) && std::isnan (expected[i]))
            && std::memcmp (&output[i], &expected[i], sizeof (float)) != 0)
            return static_cast<long> (i);

    return output.size() == expected.size() ? -1 : static_cast<long> (std::min (output.size(), expected.size()));
}

/** Bad or unusual input at a few points of a stereo phrase. */
enum class Fault
{
    none,
    nanLeft,
    nanRight,
    infinity,
    negativeInfinity,
    denormals,
    huge
};

// Prepared and buffer channel counts and block sizes may differ, to cover mono buffers through a
// stereo preparation and blocks longer than prepared.
struct BitCase
{
    const char* name;
    Fault fault;
    int preparedChannels;
    int bufferChannels;
    int preparedBlock;
    int block;
    float amount;
};

void PrintTo (const BitCase& c, std::ostream* os) { *os << c.name; }

// Every channel is a 0.9 sine, 300 Hz on the left and 470 Hz on the right; faults land at three
// samples, e.g. 2000, 2001 and 4000 for 6000 samples, and only on channels the buffer has.
std::vector<std::vector<float>> faultyInput (Fault fault, int numChannels, int numSamples)
{
    std::vector<std::vector<float>> channels;
    for (int ch = 0; ch < numChannels; ++ch)
        channels.push_back (test_signals::sine (300.0 + 170.0 * ch, fs, numSamples, 0.9f, 0.5 * ch));

    const auto put = [&] (int ch, float value)
    {
        if (ch < numChannels)
            for (auto at : { numSamples / 3, numSamples / 3 + 1, 2 * numSamples / 3 })
                channels[static_cast<size_t> (ch)][static_cast<size_t> (at)] = value;
    };

    switch (fault)
    {
        case Fault::none:
            break;
        case Fault::nanLeft:
            put (0, std::numeric_limits<float>::quiet_NaN());
            break;
        case Fault::nanRight:
            put (1, -std::numeric_limits<float>::quiet_NaN());
            break;
        case Fault::infinity:
            put (0, std::numeric_limits<float>::infinity());
            put (1, std::numeric_limits<float>::infinity());
            break;
        case Fault::negativeInfinity:
            put (1, -std::numeric_limits<float>::infinity());
            break;
        case Fault::denormals:
            for (auto& channel : channels)
                for (auto& sample : channel)
                    sample *= 1.0e-39f;
            break;
        case Fault::huge:
            // Close to float's maximum of about 3.4e38, so scaling by a make-up above 1 can
            // overflow to infinity.
            put (0, 3.0e38f);
            put (1, -3.0e38f);
            break;
    }

    return channels;
}

class SingleKnobCompressorBits : public testing::TestWithParam<BitCase>
{
};

INSTANTIATE_TEST_SUITE_P (
    BadAndOddInput, SingleKnobCompressorBits,
    testing::Values (BitCase { "PlainStereo", Fault::none, 2, 2, 512, 512, 0.6f },
                     BitCase { "NanInTheLeft", Fault::nanLeft, 2, 2, 480, 480, 0.8f },
                     BitCase { "NanInTheRight", Fault::nanRight, 2, 2, 480, 480, 0.8f },
                     BitCase { "InfinityAtKnobZero", Fault::infinity, 2, 2, 256, 256, 0.0f },
                     BitCase { "InfinityAtFullKnob", Fault::infinity, 2, 2, 256, 256, 1.0f },
                     BitCase { "NegativeInfinityRight", Fault::negativeInfinity, 2, 2, 128, 128, 0.5f },
                     BitCase { "Denormals", Fault::denormals, 2, 2, 480, 480, 1.0f },
                     BitCase { "HugeSamples", Fault::huge, 2, 2, 480, 480, 0.7f },
                     BitCase { "BlocksLongerThanPrepared", Fault::none, 2, 2, 64, 1000, 0.9f },
                     BitCase { "NanInBlocksLongerThanPrepared", Fault::nanRight, 2, 2, 100, 333, 0.9f },
                     BitCase { "Mono", Fault::none, 1, 1, 480, 480, 0.7f },
                     BitCase { "MonoWithNan", Fault::nanLeft, 1, 1, 480, 480, 0.7f },
                     BitCase { "MonoBufferStereoPrepared", Fault::none, 2, 1, 480, 480, 0.7f },
                     BitCase { "OddBlocks", Fault::none, 2, 2, 37, 37, 0.8f },
                     BitCase { "OneFrameBlocks", Fault::none, 2, 2, 1, 1, 0.8f }),
    [] (const auto& testCase) { return std::string (testCase.param.name); });

TEST_P (SingleKnobCompressorBits, MatchesThePlainLoopToTheBit)
{
    const auto& c = GetParam();
    const auto numSamples = 6000;
    const auto input = faultyInput (c.fault, c.bufferChannels, numSamples);

    SingleKnobCompressor compressor;
    PlainCompressor plain;
    compressor.prepare (test_signals::spec (fs, c.preparedChannels, c.preparedBlock));
    plain.prepare (test_signals::spec (fs, c.preparedChannels, c.preparedBlock));

    const auto run = process (compressor, input, c.amount, c.block);

    // Repeats the process helper's block loop for the plain reference, which takes the block and
    // amount directly and returns that block's reduction.
    auto expected = input;
    std::vector<float> expectedReductionsDb;
    juce::AudioBuffer<float> buffer (c.bufferChannels, c.block);

    for (int start = 0; start < numSamples; start += c.block)
    {
        const auto length = std::min (c.block, numSamples - start);
        buffer.setSize (c.bufferChannels, length, false, false, true);
        for (int ch = 0; ch < c.bufferChannels; ++ch)
            buffer.copyFrom (ch, 0, expected[static_cast<size_t> (ch)].data() + start, length);

        expectedReductionsDb.push_back (plain.process (juce::dsp::AudioBlock<float> (buffer), c.amount));

        for (int ch = 0; ch < c.bufferChannels; ++ch)
            std::copy_n (buffer.getReadPointer (ch), length, expected[static_cast<size_t> (ch)].data() + start);
    }

    for (size_t ch = 0; ch < expected.size(); ++ch)
    {
        const auto at = firstDifference (run.output[ch], expected[ch]);
        EXPECT_EQ (at, -1) << "channel " << ch << ": " << run.output[ch][static_cast<size_t> (std::max (at, 0L))]
                           << " where the plain loop gives " << expected[ch][static_cast<size_t> (std::max (at, 0L))];
    }

    const auto at = firstDifference (run.reductionsDb, expectedReductionsDb);
    EXPECT_EQ (at, -1) << "block " << at << ": " << run.reductionsDb[static_cast<size_t> (std::max (at, 0L))]
                       << " dB where the plain loop gives "
                       << expectedReductionsDb[static_cast<size_t> (std::max (at, 0L))];
}

TEST (SingleKnobCompressor, UnpreparedLeavesAudioUntouched)
{
    SingleKnobCompressor compressor;
    const std::vector<std::vector<float>> input (2, test_signals::sine (1000.0, fs, 960, 1.0f));

    const auto run = process (compressor, input, 1.0f);
    EXPECT_EQ (run.output, input);
    EXPECT_EQ (compressor.getGainReductionDb(), 0.0f);
}

TEST (SingleKnobCompressor, EmptyBlockReportsNoReduction)
{
    SingleKnobCompressor compressor;
    compressor.prepare (test_signals::spec (fs, 2, blockSize));
    process (compressor, std::vector<std::vector<float>> (2, test_signals::sine (1000.0, fs, 960, 1.0f)), 1.0f);

    // A zero-sample block after heavy compression must report 0 dB rather than carry the last
    // reduction; in the plain loop an empty block leaves blockMin at 1.
    juce::AudioBuffer<float> empty (2, 0);
    compressor.process (juce::dsp::AudioBlock<float> (empty), { 1.0f });
    EXPECT_EQ (compressor.getGainReductionDb(), 0.0f);
}
} // namespace
