#include "BuiltPlugin.h"
#include "ExpectedParameters.h"
#include "MessagePump.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using hosting::PluginFormat;
using hosting::PluginUnderTest;

class HostedPlugin : public testing::TestWithParam<PluginFormat>
{
protected:
    std::unique_ptr<PluginUnderTest> open() { return openBuiltPlugin (loader, GetParam()); }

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

    hosting::PluginLoader loader;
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

    const auto layoutOf = [] (juce::AudioChannelSet set)
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (set);
        layout.outputBuses.add (set);
        return layout;
    };

    EXPECT_TRUE (instance.checkBusesLayoutSupported (layoutOf (juce::AudioChannelSet::stereo())));

    // An LV2 plug-in has a fixed set of ports: its default stereo layout.
    if (GetParam() == PluginFormat::vst3)
    {
        EXPECT_TRUE (instance.checkBusesLayoutSupported (layoutOf (juce::AudioChannelSet::mono())));
        EXPECT_TRUE (instance.setBusesLayout (layoutOf (juce::AudioChannelSet::mono())));
        EXPECT_EQ (instance.getTotalNumInputChannels(), 1);
    }

    EXPECT_FALSE (instance.checkBusesLayoutSupported (layoutOf (juce::AudioChannelSet::create5point1())));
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

INSTANTIATE_TEST_SUITE_P (Formats, HostedPlugin, testing::Values (PluginFormat::vst3, PluginFormat::lv2),
                          [] (const testing::TestParamInfo<PluginFormat>& format)
                          { return hosting::toString (format.param).toStdString(); });
