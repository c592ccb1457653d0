#include "BuiltPlugin.h"
#include "ExpectedParameters.h"
#include "HostSignals.h"
#include "MessagePump.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using hosting::PluginFormat;
using hosting::PluginUnderTest;

class HostedPlugin : public InEachFormat
{
protected:
    /** The host's parameters for the plug-in's own, in the plug-in's order, found by their IDs;
        any the host does not show are left out. */
    static std::vector<juce::AudioProcessorParameter*> ownParameters (const PluginUnderTest& plugin)
    {
        std::vector<juce::AudioProcessorParameter*> result;
        for (size_t i = 0; i < expectedParameters().size(); ++i)
            if (auto* parameter = plugin.parameter (static_cast<int> (i)))
                result.push_back (parameter);
        return result;
    }

    std::unique_ptr<PluginUnderTest> openPrepared()
    {
        auto plugin = open();
        if (plugin != nullptr)
        {
            plugin->prepare (48000.0, 512);
            hosting::pumpMessagesFor (200); // a hosted VST3 reports its latency after activation
        }
        return plugin;
    }

    /** A sine on both channels, block after block, remembering everything it played. */
    struct SineFeed
    {
        std::vector<float> input;
        juce::AudioBuffer<float> block { 2, 512 };

        void play (PluginUnderTest& plugin, int blocks)
        {
            for (int b = 0; b < blocks; ++b)
            {
                for (int i = 0; i < 512; ++i)
                {
                    const auto x = 0.3f * std::sin (static_cast<float> (input.size()) * 0.05f);
                    input.push_back (x);
                    block.setSample (0, i, x);
                    block.setSample (1, i, x);
                }
                plugin.processBlock (block);
                for (int i = 0; i < 512; ++i)
                    ASSERT_TRUE (std::isfinite (block.getSample (0, i)) && std::isfinite (block.getSample (1, i)));
            }
        }

        void expectLastBlockIsTheInputDelayedBy (int latency) const
        {
            const auto start = static_cast<int> (input.size()) - 512;
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < 512; ++i)
                    ASSERT_EQ (block.getSample (ch, i), input[static_cast<size_t> (start + i - latency)])
                        << "channel " << ch << ", sample " << i;
        }
    };
};
} // namespace

TEST_P (HostedPlugin, ShowsItsNameAndTwelveParameters)
{
    auto plugin = open();
    ASSERT_NE (plugin, nullptr);
    auto& instance = plugin->instance();
    EXPECT_EQ (instance.getName(), "ORU Ambrel Acoustic");
    EXPECT_FALSE (instance.acceptsMidi());
    EXPECT_FALSE (instance.producesMidi());
    EXPECT_EQ (instance.getTailLengthSeconds(), 0.0);
    EXPECT_TRUE (instance.hasEditor());

    // JUCE's VST3 wrapper publishes no program list for a single program. An LV2 host lists every
    // preset in the bundle as a program: the named factory presets alone, since the bundle leaves
    // out the processor's single, unnamed program, which hosts would show as a blank line.
    if (GetParam() == PluginFormat::vst3)
    {
        EXPECT_EQ (instance.getNumPrograms(), 0);
    }
    else
    {
        EXPECT_GT (instance.getNumPrograms(), 0);
    }
    for (int program = 0; program < instance.getNumPrograms(); ++program)
        EXPECT_NE (instance.getProgramName (program), "") << "program " << program;

    const auto parameters = ownParameters (*plugin);
    EXPECT_LE (instance.getParameters().size(), 13);
    ASSERT_EQ (parameters.size(), expectedParameters().size());

    for (size_t i = 0; i < parameters.size(); ++i)
    {
        const auto& expected = expectedParameters()[i];
        SCOPED_TRACE (expected.name);
        const auto defaultValue = expected.normalised (expected.defaultValue);
        EXPECT_EQ (parameters[i]->getName (100), expected.name);
        EXPECT_NEAR (parameters[i]->getDefaultValue(), defaultValue, 1.0e-6f);
        EXPECT_NEAR (parameters[i]->getValue(), defaultValue, 1.0e-6f);

        // A VST3 host keeps the plug-in's own order and texts; an LV2 host orders by URI.
        if (GetParam() == PluginFormat::vst3)
        {
            EXPECT_EQ (parameters[i]->getParameterIndex(), static_cast<int> (i));
            EXPECT_EQ (parameters[i]->getText (defaultValue, 100),
                       juce::String (expected.textFor (expected.defaultValue)));
        }
    }
}

TEST_P (HostedPlugin, AcceptsStereoAndMonoWhereTheFormatAllowsAndRefusesSurround)
{
    auto plugin = open();
    ASSERT_NE (plugin, nullptr);
    auto& instance = plugin->instance();

    const auto layoutOf = [] (juce::AudioChannelSet in, juce::AudioChannelSet out)
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (in);
        layout.outputBuses.add (out);
        return layout;
    };
    const auto mono = juce::AudioChannelSet::mono();
    const auto stereo = juce::AudioChannelSet::stereo();
    const auto surround = juce::AudioChannelSet::create5point1();

    EXPECT_TRUE (instance.checkBusesLayoutSupported (layoutOf (stereo, stereo)));

    // An LV2 plug-in has a fixed set of ports: its default stereo layout.
    if (GetParam() == PluginFormat::vst3)
    {
        EXPECT_TRUE (instance.checkBusesLayoutSupported (layoutOf (mono, mono)));
        EXPECT_FALSE (instance.checkBusesLayoutSupported (layoutOf (mono, stereo)));
        EXPECT_TRUE (instance.setBusesLayout (layoutOf (mono, mono)));
        EXPECT_EQ (instance.getTotalNumInputChannels(), 1);
    }

    EXPECT_FALSE (instance.checkBusesLayoutSupported (layoutOf (surround, surround)));
}

TEST_P (HostedPlugin, ProcessesAudioAndBypassesToTheDelayedInput)
{
    auto plugin = openPrepared();
    ASSERT_NE (plugin, nullptr);
    ASSERT_EQ (ownParameters (*plugin).size(), expectedParameters().size());

    SineFeed feed;
    feed.play (*plugin, 20);
    EXPECT_GT (feed.block.getMagnitude (0, 512), 0.01f);

    plugin->set (indexOfParameter ("BYPASS"), 1.0f);
    feed.play (*plugin, 20);
    feed.expectLastBlockIsTheInputDelayedBy (plugin->instance().getLatencySamples());
    plugin->release();
}

// With the host's own bypass the track must stay aligned with the others after the host's latency
// compensation: the input delayed by exactly the reported latency, never the input as it came.
TEST_P (HostedPlugin, HostBypassPassesTheInputDelayedByTheReportedLatency)
{
    auto plugin = openPrepared();
    ASSERT_NE (plugin, nullptr);
    auto* hostBypass = plugin->instance().getBypassParameter();
    ASSERT_NE (hostBypass, nullptr);

    SineFeed feed;
    feed.play (*plugin, 4);
    hostBypass->setValueNotifyingHost (1.0f);
    for (int block = 0; block < 8; ++block)
    {
        feed.play (*plugin, 1);
        feed.expectLastBlockIsTheInputDelayedBy (8);
    }
    EXPECT_EQ (plugin->instance().getLatencySamples(), 8);
    plugin->release();
}

// A VST3 host reads the latency while it activates the plug-in; a change made by the activation
// itself would reach it only afterwards, as a request to restart every new instance.
TEST (HostedVst3, LatencyIsKnownAsTheHostActivatesANewInstance)
{
    for (const auto rate : { 22050.0, 48000.0, 192000.0 })
    {
        hosting::PluginLoader loader;
        auto plugin = openBuiltPlugin (loader, PluginFormat::vst3);
        ASSERT_NE (plugin, nullptr);
        plugin->prepare (rate, 512);
        EXPECT_EQ (plugin->instance().getLatencySamples(), 8) << rate << " Hz, as the host activated it";
        hosting::pumpMessagesFor (200);
        EXPECT_EQ (plugin->instance().getLatencySamples(), 8) << rate << " Hz, afterwards";
        plugin->release();
    }
}

TEST_P (HostedPlugin, StateSavedThroughTheHostRestoresEveryValueInANewInstance)
{
    auto original = open();
    ASSERT_NE (original, nullptr);

    const std::vector<float> values { 1.0f, 0.8f, 0.2f, 0.5f, 0.0f, 0.5f, 0.25f, 0.9f, 0.1f, 0.75f, 0.333f, 0.0f };
    auto parameters = ownParameters (*original);
    ASSERT_EQ (parameters.size(), values.size());
    for (size_t i = 0; i < values.size(); ++i)
        parameters[i]->setValueNotifyingHost (values[i]);
    original->settle();

    const auto state = original->saveState();
    original.reset();

    auto restored = open();
    ASSERT_NE (restored, nullptr);
    restored->restoreState (state);
    restored->settle();

    const auto restoredParameters = ownParameters (*restored);
    ASSERT_EQ (restoredParameters.size(), values.size());
    for (size_t i = 0; i < values.size(); ++i)
        EXPECT_NEAR (restoredParameters[i]->getValue(), values[i], 1.0e-3f) << expectedParameters()[i].name;
}

TEST_P (HostedPlugin, ARestoredInstanceSoundsExactlyLikeTheOriginal)
{
    // Every parameter away from its default, in real units.
    const std::vector<float> values { 0.0f, 4.5f, -3.2f, 1.0f, 1.0f, 0.0f, 3.5f, -2.4f, 6.1f, -7.5f, 0.35f, 0.0f };
    auto original = open();
    ASSERT_NE (original, nullptr);
    ASSERT_EQ (values.size(), expectedParameters().size());
    for (size_t i = 0; i < values.size(); ++i)
        original->set (static_cast<int> (i), values[i]);
    original->settle();

    // Hosts restore a project's state before they start the audio.
    auto restored = open();
    ASSERT_NE (restored, nullptr);
    restored->restoreState (original->saveState());
    restored->settle();

    const auto noise = host_signals::noiseBuffer (2, 14400, 0.25f, 99);
    const auto originalOut = original->renderFresh (noise, 48000.0, 512);
    const auto restoredOut = restored->renderFresh (noise, 48000.0, 512);
    EXPECT_GT (host_signals::peakOf (originalOut, 0, originalOut.getNumSamples()), 0.01f);
    EXPECT_EQ (host_signals::largestDifference (originalOut, restoredOut), 0.0f);
}

// Nothing is shared between instances: a static or global in the plug-in would show here.
TEST_P (HostedPlugin, TwoInstancesSideBySideLeaveEachOtherAlone)
{
    auto first = open();
    auto second = open();
    ASSERT_TRUE (first != nullptr && second != nullptr);

    const auto tone = host_signals::sineBuffer (1000.0, 48000.0, first->channels(), 4096, 0.25f);
    const auto render = [&] (PluginUnderTest& plugin) { return plugin.renderFresh (tone, 48000.0, 512); };
    const auto firstBefore = render (*first);
    const auto secondBefore = render (*second);
    EXPECT_EQ (host_signals::largestDifference (firstBefore, secondBefore), 0.0f);

    first->set (indexOfParameter ("OUT_GAIN"), -6.0f);
    first->settle();
    first->release();
    const auto firstAfter = render (*first);
    const auto secondAfter = render (*second);

    const auto tail = 2048;
    const auto changeDb = juce::Decibels::gainToDecibels (host_signals::rmsOf (firstAfter, tail, tail)
                                                          / host_signals::rmsOf (firstBefore, tail, tail));
    EXPECT_NEAR (changeDb, -6.0, 0.1);
    EXPECT_EQ (host_signals::largestDifference (secondAfter, secondBefore), 0.0f);
}

INSTANTIATE_TEST_SUITE_P (Formats, HostedPlugin, builtFormats(), formatTestName);
