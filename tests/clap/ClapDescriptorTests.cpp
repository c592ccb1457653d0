// What a CLAP host sees before it makes a sound: the entry, the factory and its descriptor, the
// audio ports, the twelve parameters and the latency.

#include "ClapTestSupport.h"

#include <gmock/gmock.h>

#include <cmath>
#include <cstring>

using namespace ambrel_clap_host;
using ::testing::UnorderedElementsAre;

TEST (ClapEntry, OffersOneDescribedPlugin)
{
    const auto* module = builtClap();
    ASSERT_NE (module, nullptr);
    const auto& factory = module->factory();
    ASSERT_EQ (factory.get_plugin_count (&factory), 1u);

    const auto* descriptor = factory.get_plugin_descriptor (&factory, 0);
    ASSERT_NE (descriptor, nullptr);
    EXPECT_TRUE (clap_version_is_compatible (descriptor->clap_version));
    EXPECT_STREQ (descriptor->id, "com.holmvane.oru.ambrelacoustic");
    EXPECT_STREQ (descriptor->name, "ORU Ambrel Acoustic");
    EXPECT_STREQ (descriptor->vendor, "Holmvane");
    EXPECT_STREQ (descriptor->version, "1.0.0");

    std::vector<std::string> features;
    // features is a null-terminated array of strings, and a null array counts as empty.
    for (auto* feature = descriptor->features; feature != nullptr && *feature != nullptr; ++feature)
        features.emplace_back (*feature);
    // UnorderedElementsAre requires exactly these six features, in any order.
    EXPECT_THAT (features,
                 UnorderedElementsAre ("audio-effect", "equalizer", "compressor", "distortion", "mono", "stereo"));
}

TEST (ClapEntry, DescribesNothingPastItsCount)
{
    const auto* module = builtClap();
    ASSERT_NE (module, nullptr);
    const auto& factory = module->factory();
    // The count itself (the first index past the end), 2 and the largest uint32 must each give
    // null.
    for (const auto index : { factory.get_plugin_count (&factory), 2u, 0xffffffffu })
        EXPECT_EQ (factory.get_plugin_descriptor (&factory, index), nullptr) << "index " << index;
}

TEST (ClapEntry, RefusesAnUnknownPluginId)
{
    const auto* module = builtClap();
    ASSERT_NE (module, nullptr);
    TestHost host;
    // Any id other than the descriptor's must produce no instance.
    EXPECT_EQ (module->factory().create_plugin (&module->factory(), host.clap(), "com.holmvane.not-ours"), nullptr);
}

using ClapPorts = ClapPluginTest;

TEST_F (ClapPorts, OneAudioPortInAndOut)
{
    const auto* ports = plugin->extension<clap_plugin_audio_ports> (CLAP_EXT_AUDIO_PORTS);
    ASSERT_NE (ports, nullptr) << "no clap.audio-ports";

    for (const auto isInput : { true, false })
    {
        SCOPED_TRACE (isInput ? "input" : "output");
        // There must be exactly one port in each direction, and index 0 must be described.
        ASSERT_EQ (ports->count (&plugin->plugin(), isInput), 1u);
        clap_audio_port_info info {};
        ASSERT_TRUE (ports->get (&plugin->plugin(), 0, isInput, &info));
        EXPECT_TRUE (info.flags & CLAP_AUDIO_PORT_IS_MAIN);
        // Mono or stereo is accepted, but the port type must agree with the channel count.
        EXPECT_TRUE (info.channel_count == 1 || info.channel_count == 2) << info.channel_count << " channels";
        EXPECT_STREQ (info.port_type, info.channel_count == 2 ? CLAP_PORT_STEREO : CLAP_PORT_MONO);
    }
}

using ClapParameters = ClapPluginTest;

TEST_F (ClapParameters, TwelveWithStableIdsRangesAndTexts)
{
    const auto* params = plugin->extension<clap_plugin_params> (CLAP_EXT_PARAMS);
    ASSERT_NE (params, nullptr) << "no clap.params";
    // Parameters are checked by index, so expectedParameters must list them in the plug-in's
    // order.
    ASSERT_EQ (params->count (&plugin->plugin()), expectedParameters().size());

    for (uint32_t index = 0; index < expectedParameters().size(); ++index)
    {
        const auto& expected = expectedParameters()[index];
        SCOPED_TRACE (expected.id);

        clap_param_info info {};
        ASSERT_TRUE (params->get_info (&plugin->plugin(), index, &info));
        // Each id must equal clapIdOf of the parameter's name, so the host's ids stay the same
        // from build to build.
        EXPECT_EQ (info.id, clapIdOf (expected.id)) << "the host's ID of " << expected.id << " moved";
        EXPECT_STREQ (info.name, expected.name);
        // The host's values are normalised, as a VST3 host's are.
        EXPECT_EQ (info.min_value, 0.0);
        EXPECT_EQ (info.max_value, 1.0);
        EXPECT_NEAR (info.default_value, expected.normalised (expected.defaultValue), 1e-6);
        EXPECT_TRUE (info.flags & CLAP_PARAM_IS_AUTOMATABLE);
        // Stepped must be set exactly for toggles: no other parameter may be stepped, and every
        // toggle must be.
        EXPECT_EQ ((info.flags & CLAP_PARAM_IS_STEPPED) != 0, expected.kind == ExpectedParameter::Kind::toggle);
        EXPECT_NEAR (plugin->value (info.id), info.default_value, 1e-6) << "a new instance starts at its default";

        for (const auto real : expected.sampleValues())
        {
            // A zeroed buffer of CLAP_NAME_SIZE bytes; its size is passed so the plug-in knows how
            // much room it has.
            char text[CLAP_NAME_SIZE] {};
            ASSERT_TRUE (
                params->value_to_text (&plugin->plugin(), info.id, expected.normalised (real), text, sizeof text));
            EXPECT_EQ (std::string (text), expected.textFor (real)) << "value " << real;

            // Seeded with -1, outside 0..1, so a parse that writes nothing cannot pass.
            double parsed = -1.0;
            ASSERT_TRUE (params->text_to_value (&plugin->plugin(), info.id, text, &parsed));
            EXPECT_NEAR (parsed, expected.normalised (real), 1e-4) << "text '" << text << "'";
        }
    }
}

using ClapLatency = ClapPluginTest;

TEST_F (ClapLatency, EightSamplesAtEveryRate)
{
    const auto* latency = plugin->extension<clap_plugin_latency> (CLAP_EXT_LATENCY);
    ASSERT_NE (latency, nullptr) << "no clap.latency";

    for (const auto rate : { 44100.0, 48000.0, 96000.0 })
    {
        // Each rate needs a deactivate before the next one, since CLAP does not allow activating a
        // plugin that is already active.
        ASSERT_TRUE (plugin->activate (rate, 1, 4096)) << rate << " Hz";
        EXPECT_EQ (latency->get (&plugin->plugin()), 8u) << rate << " Hz";
        plugin->deactivate();
    }
}

// A latency that changed on activation would have the host restart every new instance.
TEST_F (ClapLatency, KnownBeforeTheFirstActivationAtAnyRate)
{
    // Each rate from 22.05 to 192 kHz gets a new instance, so every check covers a first
    // activation.
    for (const auto rate : { 22050.0, 44100.0, 48000.0, 88200.0, 96000.0, 192000.0 })
    {
        SCOPED_TRACE (testing::Message() << rate << " Hz");
        const auto restartsBefore = host.restartRequests();
        const auto latencyChangesBefore = host.latencyChanges();
        std::string error;
        HostedPlugin fresh (*builtClap(), host, error);
        ASSERT_TRUE (error.empty()) << error;
        ASSERT_TRUE (fresh.activate (rate, 1, 512));
        // The host idles three times after activation, so any request the plug-in makes after
        // activate returns is counted before the comparison.
        for (int round = 0; round < 3; ++round)
            host.idle (&fresh.plugin());

        const auto* latency = fresh.extension<clap_plugin_latency> (CLAP_EXT_LATENCY);
        ASSERT_NE (latency, nullptr);
        EXPECT_EQ (latency->get (&fresh.plugin()), 8u);
        // The counts are compared with values taken before this instance existed, so only its own
        // requests matter.
        EXPECT_EQ (host.restartRequests(), restartsBefore) << "the first activation asked the host to restart";
        EXPECT_EQ (host.latencyChanges(), latencyChangesBefore);
        fresh.deactivate();
    }
}
