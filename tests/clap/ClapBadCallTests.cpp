// A host that calls out of order or sends nonsense gets a refusal, never a crash, and the
// plug-in keeps its settings.

#include "ClapTestSupport.h"

#include <cmath>
#include <limits>

using namespace ambrel_clap_host;

using ClapBadCalls = ClapPluginTest;

TEST_F (ClapBadCalls, ProcessBeforeActivateIsRefused)
{
    expectComplaints();
    std::vector<float> samples (64, 0.25f);
    float* channel[] { samples.data() };
    // One mono port, with input and output sharing the same samples; after the two data pointers
    // come a channel count of 1, then a latency of 0 and a constant mask of 0.
    clap_audio_buffer in { channel, nullptr, 1, 0, 0 }, out { channel, nullptr, 1, 0, 0 };
    // An input event list that reports size 0 and returns null for any index, so the call carries
    // no events.
    const clap_input_events noInput { nullptr, [] (const clap_input_events*) { return 0u; },
                                      [] (const clap_input_events*, uint32_t) -> const clap_event_header*
                                      { return nullptr; } };
    const clap_output_events noOutput { nullptr,
                                        [] (const clap_output_events*, const clap_event_header*) { return true; } };
    clap_process process {};
    process.frames_count = 64;
    process.audio_inputs = &in;
    process.audio_outputs = &out;
    process.audio_inputs_count = process.audio_outputs_count = 1;
    process.in_events = &noInput;
    process.out_events = &noOutput;

    // Starts as CONTINUE so the check fails unless process really answers with an error.
    clap_process_status status = CLAP_PROCESS_CONTINUE;
    host.runOnAudioThread ([&] { status = plugin->plugin().process (&plugin->plugin(), &process); });
    EXPECT_EQ (status, CLAP_PROCESS_ERROR) << "process before activate must answer CLAP_PROCESS_ERROR";
}

TEST_F (ClapBadCalls, GarbageStateChangesNothing)
{
    expectComplaints();
    // CUERPO is moved off its start value first, so a load that silently fell back to defaults
    // would also be caught.
    plugin->flush ({ { 0, clapIdOf ("CUERPO"), clapValueOf ("CUERPO", 4) } });

    // Empty input, four characters alone, the same four followed by six more bytes, and 5000
    // identical bytes.
    const std::vector<std::vector<uint8_t>> garbage {
        {},
        { 'V', 'C', '2', '!' },
        { 'V', 'C', '2', '!', 0xff, 0xff, 0xff, 0x7f, '<', 'x' },
        std::vector<uint8_t> (5000, 0xa5),
    };
    for (const auto& bytes : garbage)
    {
        plugin->loadState (bytes); // the answer may be true: JUCE's loading reports no failure
        EXPECT_NEAR (plugin->value (clapIdOf ("CUERPO")), clapValueOf ("CUERPO", 4), 1e-6)
            << "a state of " << bytes.size() << " garbage bytes changed the settings";
    }
    // The empty case is checked again on its own, because for it the return value itself must be
    // false.
    std::vector<uint8_t> empty;
    EXPECT_FALSE (plugin->loadState (empty)) << "an empty state must be refused";
}

TEST_F (ClapBadCalls, UnknownIdsAndValuesThatAreNotFiniteAreIgnored)
{
    expectComplaints();
    constexpr double rate = 48000.0;
    constexpr uint32_t block = 128;
    const auto input = testSignal (2, 2048, rate);
    std::string error;

    // Id 12345 belongs to no parameter, so get_value must answer false.
    double unknownValue = 0.0;
    const auto* params = plugin->extension<clap_plugin_params> (CLAP_EXT_PARAMS);
    ASSERT_NE (params, nullptr);
    EXPECT_FALSE (params->get_value (&plugin->plugin(), 12345u, &unknownValue)) << "params.value of an unknown id";

    // The reference run processes the input with no events, on an instance that is then
    // deactivated.
    ASSERT_TRUE (plugin->activate (rate, 1, block));
    const auto clean = plugin->process (input, block, {}, error);
    ASSERT_TRUE (error.empty()) << error;
    plugin->deactivate();

    // A second instance on the same host receives the bad events, so its output can be compared
    // with the reference run.
    HostedPlugin pestered (*builtClap(), host, error);
    ASSERT_TRUE (error.empty()) << error;
    ASSERT_TRUE (pestered.activate (rate, 1, block));
    const auto nan = std::numeric_limits<double>::quiet_NaN();
    // The events land at frames 10, 300 and 700: one with an unknown id, NaN for IN_GAIN and
    // +infinity for CUERPO.
    const auto output = pestered.process (input, block,
                                          { { 10, 12345u, 0.5 },
                                            { 300, clapIdOf ("IN_GAIN"), nan },
                                            { 700, clapIdOf ("CUERPO"), std::numeric_limits<double>::infinity() } },
                                          error);
    ASSERT_TRUE (error.empty()) << error;
    // The outputs are compared with ==, so they must match the reference sample for sample, not
    // just closely.
    EXPECT_TRUE (output == clean) << "an event for an unknown ID or with a value that is not finite changed the sound";
    for (const auto* id : { "IN_GAIN", "CUERPO" })
        EXPECT_NEAR (pestered.value (clapIdOf (id)), clapValueOf (id, 0), 1e-6) << id << " took the value";
}

// The host's values are normalised: whatever it sends, every parameter keeps one between 0 and 1.
TEST_F (ClapBadCalls, ValuesBeyondTheRangeAreHeldToItsEnds)
{
    const auto infinity = std::numeric_limits<double>::infinity();
    const struct
    {
        double sent, kept;
    } cases[] { { 1.0e6, 1.0 }, { infinity, 1.0 }, { -1.0e6, 0.0 }, { -infinity, 0.0 }, { 1.5, 1.0 } };

    // Every expected parameter is driven through all five cases.
    for (const auto& expected : expectedParameters())
        for (const auto& [sent, kept] : cases)
        {
            SCOPED_TRACE (testing::Message() << expected.id << " sent " << sent);
            const auto id = clapIdOf (expected.id);
            // The opposite end, 1 - kept, is set first, so every case shows a change; for the
            // non-finite cases this earlier value is the one that must survive.
            plugin->flush ({ { 0, id, 1.0 - kept } });
            plugin->flush ({ { 0, id, sent } });
            const auto value = plugin->value (id);
            EXPECT_GE (value, 0.0);
            EXPECT_LE (value, 1.0);
            // A value that is not finite is ignored, one beyond the range taken at its end.
            EXPECT_EQ (value, std::isfinite (sent) ? kept : 1.0 - kept);
        }
}
