// Every sample rate and host block size, in stereo and (VST3) mono, as hosts prepare the plug-in.
#include "BuiltPlugin.h"
#include "ExpectedLatency.h"
#include "ExpectedParameters.h"
#include "HostSignals.h"

#include <cmath>
#include <functional>
#include <map>

using namespace host_signals;

namespace
{
const std::vector<double> rates { 22050.0, 44100.0, 48000.0, 88200.0, 96000.0, 192000.0 };

// The reference block size comes first: the others are compared with it.
constexpr int referenceBlock = 512;
const std::vector<int> blockSizes { referenceBlock, 1, 32, 64, 1024, 4096 };

constexpr double toneHz = 1000.0;
constexpr float toneAmplitude = 0.1f; // -20 dBFS
constexpr double segmentSeconds = 0.1;

int samplesFor (double seconds, double rate) { return static_cast<int> (std::ceil (seconds * rate)); }

juce::AudioBuffer<float> tone (const hosting::PluginUnderTest& plugin, double rate, double seconds)
{
    return sineBuffer (toneHz, rate, plugin.channels(), samplesFor (seconds, rate), toneAmplitude);
}

juce::AudioBuffer<float> silence (const hosting::PluginUnderTest& plugin, int numSamples)
{
    juce::AudioBuffer<float> buffer (plugin.channels(), numSamples);
    buffer.clear();
    return buffer;
}

class Preparations : public InEachFormat
{
protected:
    using Check = std::function<void (hosting::PluginUnderTest&, double rate, int block)>;

    /** Runs the check for every rate, each of the block sizes and every channel count on one
        instance, each in a fresh preparation that is released afterwards. */
    void forEveryPreparation (const std::vector<int>& blocks, const Check& check)
    {
        auto plugin = open();
        ASSERT_NE (plugin, nullptr);
        for (const auto channels : channelCounts())
        {
            ASSERT_TRUE (plugin->setChannels (channels));
            for (const auto rate : rates)
                for (const auto block : blocks)
                {
                    SCOPED_TRACE (juce::String (channels) + " channels at " + juce::String (rate, 0) + " Hz, block "
                                  + juce::String (block));
                    plugin->prepare (rate, block);
                    check (*plugin, rate, block);
                    plugin->release();
                }
        }
    }
};

// An LV2 reports its latency from its first run, a VST3 through the message thread: each gets
// a run of silence before its report is read.
TEST_P (Preparations, ReportTheOversamplersLatencyAndGiveExactSilenceForSilence)
{
    const auto expected = host_test::expectedLatencySamples();
    const auto check = [&] (hosting::PluginUnderTest& plugin, double rate, int block)
    {
        const auto out = plugin.process (silence (plugin, samplesFor (segmentSeconds, rate)), block);
        EXPECT_EQ (peakOf (out, 0, out.getNumSamples()), 0.0f);
        EXPECT_EQ (plugin.awaitLatency (expected), expected);
    };
    forEveryPreparation (blockSizes, check);
}

TEST_P (Preparations, GiveTheSameToneWhateverTheHostBlockSize)
{
    // Per rate and channel count, the output at the reference block size.
    std::map<std::pair<int, double>, juce::AudioBuffer<float>> references;
    const auto check = [&] (hosting::PluginUnderTest& plugin, double rate, int block)
    {
        const auto out = plugin.process (tone (plugin, rate, segmentSeconds), block);
        ASSERT_EQ (countNonFinite (out), 0);

        const auto [reference, isFirst] = references.emplace (std::pair { plugin.channels(), rate }, out);
        EXPECT_LE (largestDifference (out, reference->second), 1.0e-6f);
        if (! isFirst)
            return;

        // At the default settings the tone comes out at about the level it went in.
        const auto steady = out.getNumSamples() / 2;
        const auto gainDb =
            20.0 * std::log10 (rmsOf (out, steady, out.getNumSamples() - steady) / (toneAmplitude / std::sqrt (2.0)));
        EXPECT_LT (std::abs (gainDb), 3.0);

        // Mono is the first channel of stereo, sample for sample.
        if (plugin.channels() == 1)
        {
            EXPECT_LE (largestDifference (out, references.at ({ 2, rate })), 1.0e-6f);
        }
    };
    forEveryPreparation (blockSizes, check);
}

TEST_P (Preparations, BypassedOutputIsTheInputDelayedByTheReportedLatency)
{
    // Once the bypass fade is over, out + (dry - out) x 1 rounds to within a unit in the last
    // place of the dry sample; a misaligned dry path is off by the size of the signal.
    constexpr float tolerance = 1.0e-6f;
    const auto expected = host_test::expectedLatencySamples();
    const auto check = [&] (hosting::PluginUnderTest& plugin, double rate, int block)
    {
        const auto bypass = indexOfParameter ("BYPASS");
        plugin.process (silence (plugin, samplesFor (segmentSeconds, rate)), block);
        const auto latency = plugin.awaitLatency (expected);
        plugin.set (bypass, 1.0f);

        const auto fade = samplesFor (0.05, rate);
        const auto input = noiseBuffer (plugin.channels(), 2 * fade, 0.5f, 1234);
        const auto out = plugin.process (input, block);

        float largest = 0.0f;
        for (int ch = 0; ch < input.getNumChannels(); ++ch)
            for (int n = fade; n < 2 * fade; ++n)
            {
                const auto error = std::abs (out.getSample (ch, n) - input.getSample (ch, n - latency));
                largest = std::isfinite (error) ? std::max (largest, error) : INFINITY;
            }
        EXPECT_LE (largest, tolerance) << "latency " << latency;

        plugin.set (bypass, 0.0f);
        plugin.process (silence (plugin, block), block);
    };
    forEveryPreparation (blockSizes, check);
}

// No DC, noise floor or ringing left once the signal stops.
TEST_P (Preparations, OutputFallsBelow120DbWithinASecondOfTheToneStopping)
{
    constexpr float silenceFloor = 1.0e-6f; // -120 dBFS
    const auto check = [&] (hosting::PluginUnderTest& plugin, double rate, int block)
    {
        const auto toneEnd = samplesFor (segmentSeconds, rate);
        auto input = tone (plugin, rate, segmentSeconds + 1.0);
        input.clear (toneEnd, input.getNumSamples() - toneEnd);
        const auto out = plugin.process (input, block);

        int lastLoud = toneEnd;
        for (int ch = 0; ch < out.getNumChannels(); ++ch)
            for (int n = toneEnd; n < out.getNumSamples(); ++n)
                if (! (std::abs (out.getSample (ch, n)) < silenceFloor))
                    lastLoud = std::max (lastLoud, n);
        EXPECT_LT (lastLoud - toneEnd, samplesFor (1.0, rate));
    };
    forEveryPreparation ({ referenceBlock }, check);
}

// JUCE 7.0.5's VST3 wrapper writes past its own buffers when a host sends more samples than it
// announced, so only the LV2 gets such blocks.
TEST_P (Preparations, HostBlocksLargerThanAnnouncedGiveTheSameAudio)
{
    if (isVst3())
        GTEST_SKIP() << "a VST3 host never sends more than it announced";

    const auto check = [&] (hosting::PluginUnderTest& plugin, double rate, int block)
    {
        plugin.process (silence (plugin, samplesFor (segmentSeconds, rate)), block);
        const auto announced = plugin.process (tone (plugin, rate, segmentSeconds), block);
        plugin.release();

        const auto oversized = 4 * block + 3;
        plugin.prepare (rate, block);
        plugin.process (silence (plugin, samplesFor (segmentSeconds, rate)), oversized);
        const auto out = plugin.process (tone (plugin, rate, segmentSeconds), oversized);
        EXPECT_EQ (countNonFinite (out), 0);
        EXPECT_LE (largestDifference (out, announced), 1.0e-6f);
    };
    forEveryPreparation ({ 64, referenceBlock }, check);
}
} // namespace

INSTANTIATE_TEST_SUITE_P (Formats, Preparations, builtFormats(), formatTestName);
