#include "MessagePump.h"
#include "PluginLoader.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using hosting::PluginFormat;

hosting::PluginLocation locationOf (PluginFormat format)
{
    // The binaries sit inside their bundles: .vst3/Contents/<arch>/x.so and .lv2/x.so.
    if (format == PluginFormat::vst3)
        return { format,
                 juce::File (AMBREL_VST3_BINARY).getParentDirectory().getParentDirectory().getParentDirectory(),
                 {} };
    return { format, juce::File (AMBREL_LV2_BINARY).getParentDirectory(), AMBREL_LV2_URI };
}

struct ExpectedParameter
{
    const char* id;
    const char* name;
    float defaultValue; // normalised
    const char* defaultText;
};

// Names, normalised defaults and default texts, in host order.
const std::vector<ExpectedParameter> expectedParameters {
    { "BYPASS", "Bypass", 0.0f, "Off" },
    { "IN_GAIN", "In Gain", 0.5f, "0.0" },
    { "OUT_GAIN", "Out Gain", 0.5f, "0.0" },
    { "INPUT_SOURCE", "Input Source", 0.0f, "MIC" },
    { "HPF_STATE", "HPF", 1.0f, "50 Hz (18 dB/oct)" },
    { "LPF_STATE", "LPF", 1.0f, "16 kHz (18 dB/oct)" },
    { "CUERPO", "Cuerpo", 0.5f, "0.0" },
    { "MADERA", "Madera", 0.5f, "0.0" },
    { "FOCO", "Foco", 0.5f, "0.0" },
    { "BRILLO", "Brillo", 0.5f, "0.0" },
    { "COMPRESOR", "Compresor", 0.0f, "0.000" },
    { "COMP_ROUTING", "Comp Routing", 1.0f, "Post" },
};

class HostedPlugin : public testing::TestWithParam<PluginFormat>
{
protected:
    std::unique_ptr<juce::AudioPluginInstance> load (double sampleRate = 48000.0, int blockSize = 512)
    {
        juce::String error;
        auto instance = loader.load (locationOf (GetParam()), sampleRate, blockSize, error);
        EXPECT_NE (instance, nullptr) << error;
        return instance;
    }

    /** The plug-in's own parameters in its own order. A VST3 host keeps that order and the
        wrapper adds a bypass parameter of its own; an LV2 host orders them by URI. */
    static std::vector<juce::AudioProcessorParameter*> ownParameters (juce::AudioPluginInstance& instance)
    {
        std::vector<juce::AudioProcessorParameter*> result;

        if (GetParam() == PluginFormat::vst3)
        {
            for (auto* parameter : instance.getParameters())
                if (parameter != instance.getBypassParameter())
                    result.push_back (parameter);
            return result;
        }

        for (const auto& expected : expectedParameters)
            for (auto* parameter : instance.getParameters())
                if (auto* hosted = dynamic_cast<juce::HostedAudioProcessorParameter*> (parameter))
                    if (hosted->getParameterID().endsWith (juce::String (AMBREL_LV2_URI) + ":" + expected.id))
                        result.push_back (parameter);
        return result;
    }

    /** An LV2 plug-in hears parameter changes, and reports restored values, through its
        atom ports, that is while it processes audio. */
    static void settle (juce::AudioPluginInstance& instance)
    {
        instance.prepareToPlay (48000.0, 512);
        juce::AudioBuffer<float> silence (2, 512);
        juce::MidiBuffer midi;
        for (int i = 0; i < 4; ++i)
        {
            silence.clear();
            instance.processBlock (silence, midi);
            hosting::pumpMessagesFor (20);
        }
        instance.releaseResources();
    }

    std::unique_ptr<juce::AudioPluginInstance> loadPrepared()
    {
        auto instance = load();
        if (instance != nullptr)
        {
            instance->prepareToPlay (48000.0, 512);
            hosting::pumpMessagesFor (200); // a hosted VST3 reports its latency after activation
        }
        return instance;
    }

    /** A sine on both channels, block after block, remembering everything it played. */
    struct SineFeed
    {
        std::vector<float> input;
        juce::AudioBuffer<float> block { 2, 512 };

        void play (juce::AudioPluginInstance& instance, int blocks)
        {
            juce::MidiBuffer midi;
            for (int b = 0; b < blocks; ++b)
            {
                for (int i = 0; i < 512; ++i)
                {
                    const auto x = 0.3f * std::sin (static_cast<float> (input.size()) * 0.05f);
                    input.push_back (x);
                    block.setSample (0, i, x);
                    block.setSample (1, i, x);
                }
                instance.processBlock (block, midi);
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
    auto instance = load();
    ASSERT_NE (instance, nullptr);
    EXPECT_EQ (instance->getName(), "ORU Ambrel Acoustic");
    EXPECT_FALSE (instance->acceptsMidi());
    EXPECT_FALSE (instance->producesMidi());

    const auto parameters = ownParameters (*instance);
    EXPECT_LE (instance->getParameters().size(), 13);
    ASSERT_EQ (parameters.size(), expectedParameters.size());

    for (size_t i = 0; i < parameters.size(); ++i)
    {
        const auto& expected = expectedParameters[i];
        SCOPED_TRACE (expected.name);
        EXPECT_EQ (parameters[i]->getName (100), expected.name);
        EXPECT_NEAR (parameters[i]->getDefaultValue(), expected.defaultValue, 1.0e-6f);
        EXPECT_NEAR (parameters[i]->getValue(), expected.defaultValue, 1.0e-6f);

        if (GetParam() == PluginFormat::vst3)
        {
            EXPECT_EQ (parameters[i]->getText (expected.defaultValue, 100), expected.defaultText);
        }
    }
}

TEST_P (HostedPlugin, AcceptsStereoAndMonoWhereTheFormatAllowsAndRefusesSurround)
{
    auto instance = load();
    ASSERT_NE (instance, nullptr);

    const auto layoutOf = [] (juce::AudioChannelSet set)
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (set);
        layout.outputBuses.add (set);
        return layout;
    };

    EXPECT_TRUE (instance->checkBusesLayoutSupported (layoutOf (juce::AudioChannelSet::stereo())));

    // An LV2 plug-in has a fixed set of ports: its default stereo layout.
    if (GetParam() == PluginFormat::vst3)
    {
        EXPECT_TRUE (instance->checkBusesLayoutSupported (layoutOf (juce::AudioChannelSet::mono())));
        EXPECT_TRUE (instance->setBusesLayout (layoutOf (juce::AudioChannelSet::mono())));
        EXPECT_EQ (instance->getTotalNumInputChannels(), 1);
    }

    EXPECT_FALSE (instance->checkBusesLayoutSupported (layoutOf (juce::AudioChannelSet::create5point1())));
}

TEST_P (HostedPlugin, ProcessesAudioAndBypassesToTheDelayedInput)
{
    auto instance = loadPrepared();
    ASSERT_NE (instance, nullptr);
    auto parameters = ownParameters (*instance);
    ASSERT_EQ (parameters.size(), expectedParameters.size());

    SineFeed feed;
    feed.play (*instance, 20);
    EXPECT_GT (feed.block.getMagnitude (0, 512), 0.01f);

    parameters[0]->setValueNotifyingHost (1.0f);
    feed.play (*instance, 20);
    feed.expectLastBlockIsTheInputDelayedBy (instance->getLatencySamples());
    instance->releaseResources();
}

// With the host's own bypass the track must stay aligned with the others after the host's latency
// compensation: the input delayed by exactly the reported latency, never the input as it came.
TEST_P (HostedPlugin, HostBypassPassesTheInputDelayedByTheReportedLatency)
{
    auto instance = loadPrepared();
    ASSERT_NE (instance, nullptr);
    auto* hostBypass = instance->getBypassParameter();
    ASSERT_NE (hostBypass, nullptr);

    SineFeed feed;
    feed.play (*instance, 4);
    hostBypass->setValueNotifyingHost (1.0f);
    for (int block = 0; block < 8; ++block)
    {
        feed.play (*instance, 1);
        feed.expectLastBlockIsTheInputDelayedBy (8);
    }
    EXPECT_EQ (instance->getLatencySamples(), 8);
    instance->releaseResources();
}

TEST_P (HostedPlugin, StateSavedThroughTheHostRestoresEveryValueInANewInstance)
{
    auto original = load();
    ASSERT_NE (original, nullptr);

    const std::vector<float> values { 1.0f, 0.8f, 0.2f, 0.5f, 0.0f, 0.5f, 0.25f, 0.9f, 0.1f, 0.75f, 0.333f, 0.0f };
    auto parameters = ownParameters (*original);
    ASSERT_EQ (parameters.size(), values.size());
    for (size_t i = 0; i < values.size(); ++i)
        parameters[i]->setValueNotifyingHost (values[i]);
    settle (*original);

    juce::MemoryBlock state;
    original->getStateInformation (state);
    original.reset();

    auto restored = load();
    ASSERT_NE (restored, nullptr);
    restored->setStateInformation (state.getData(), static_cast<int> (state.getSize()));
    settle (*restored);

    const auto restoredParameters = ownParameters (*restored);
    ASSERT_EQ (restoredParameters.size(), values.size());
    for (size_t i = 0; i < values.size(); ++i)
        EXPECT_NEAR (restoredParameters[i]->getValue(), values[i], 1.0e-3f) << expectedParameters[i].name;
}

INSTANTIATE_TEST_SUITE_P (Formats, HostedPlugin, testing::Values (PluginFormat::vst3, PluginFormat::lv2),
                          [] (const testing::TestParamInfo<PluginFormat>& format)
                          { return hosting::toString (format.param).toStdString(); });
