// Audio through the CLAP: sample for sample what the renderer gives for the same input and
// settings, parameter events at their frames, and the bypass.

#include "ClapTestSupport.h"
#include "RendererReference.h"

#include <cmath>
#include <cstdio>

using namespace ambrel_clap_host;

namespace
{
// Frames by which the plug-in's output trails its input; the render and bypass tests compare with
// the output shifted by this much, and the bypass test expects the latency extension to report it.
constexpr uint32_t latency = 8;

// One setting in the parameter's real units, as the renderer's --set takes it; clapValueOf turns
// it into the CLAP value.
struct Setting
{
    const char* id;
    float real;
};

struct RenderCase
{
    double rate;
    uint32_t block;
    uint32_t channels;
    std::vector<Setting> settings;
};

std::string caseName (const RenderCase& c)
{
    return std::to_string (static_cast<int> (c.rate)) + " Hz, blocks of " + std::to_string (c.block) + ", "
           + std::to_string (c.channels) + " channel(s)";
}

/** The settings as the renderer's options. */
std::vector<std::string> asOptions (const std::vector<Setting>& settings)
{
    std::vector<std::string> options;
    for (const auto& setting : settings)
    {
        char value[32];
        // %g keeps six significant digits, so 0.4f prints as "0.4" rather than the float's full
        // double expansion.
        std::snprintf (value, sizeof value, "%g", static_cast<double> (setting.real));
        // Each setting becomes two arguments, for example "--set" and "CUERPO=3.5".
        options.insert (options.end(), { "--set", std::string (setting.id) + "=" + value });
    }
    return options;
}

/** Settings reach the plug-in by params.flush before activation, so nothing ramps towards them. */
std::vector<ParamChange> asChanges (const std::vector<Setting>& settings)
{
    std::vector<ParamChange> changes;
    for (const auto& setting : settings)
        changes.push_back ({ 0, clapIdOf (setting.id), clapValueOf (setting.id, setting.real) });
    return changes;
}
} // namespace

using ClapRender = ClapPluginTest;

TEST_F (ClapRender, SameSamplesAsTheRenderer)
{
    const std::vector<RenderCase> cases {
        { 44100.0, 333, 1, { { "INPUT_SOURCE", 1 }, { "COMPRESOR", 0.4f }, { "CUERPO", 3.5f } } },
        { 48000.0, 511, 2, { { "IN_GAIN", 12 }, { "HPF_STATE", 0 }, { "LPF_STATE", 1 }, { "BRILLO", -6.5f } } },
        { 96000.0,
          97,
          2,
          { { "INPUT_SOURCE", 2 },
            { "MADERA", 5 },
            { "FOCO", -4 },
            { "COMP_ROUTING", 0 },
            { "COMPRESOR", 0.8f },
            { "OUT_GAIN", -3 } } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (caseName (c));
        std::string error;
        HostedPlugin instance (*builtClap(), host, error);
        ASSERT_TRUE (error.empty()) << error;

        // A quarter second at each rate, for example 11025 frames at 44100 Hz, so the last block
        // is short: 11025 = 33 × 333 + 36.
        const auto input = testSignal (c.channels, static_cast<uint32_t> (c.rate / 4), c.rate);
        const auto reference = renderedByTheRenderer (input, c.rate, asOptions (c.settings), error);
        ASSERT_TRUE (error.empty()) << error;

        instance.flush (asChanges (c.settings));
        ASSERT_TRUE (instance.activate (c.rate, 1, c.block));
        const auto output = instance.process (input, c.block, {}, error);
        ASSERT_TRUE (error.empty()) << error;

        // Passes only when firstDifference finds no differing sample (-1) once the CLAP's output
        // is lined up latency frames after the renderer's.
        EXPECT_EQ (firstDifference (output, reference, latency), -1)
            << "the CLAP's output, delayed by " << latency << ", leaves the renderer's at that sample";
    }
}

TEST_F (ClapRender, ParameterEventsLandOnTheirFrames)
{
    constexpr double rate = 48000.0;
    // A block of 509 puts the events at 100, 777, 1018 (two blocks exactly), 2003 and 4999.
    constexpr uint32_t block = 509;
    const auto input = testSignal (2, 6000, rate);

    // Events inside blocks, two on one frame, and one on a block's first frame.
    const std::vector<ParamChange> changes {
        { 100, clapIdOf ("IN_GAIN"), clapValueOf ("IN_GAIN", 9) },
        { 777, clapIdOf ("CUERPO"), clapValueOf ("CUERPO", -8) },
        { 777, clapIdOf ("COMPRESOR"), clapValueOf ("COMPRESOR", 0.9f) },
        { 1018, clapIdOf ("INPUT_SOURCE"), clapValueOf ("INPUT_SOURCE", 2) },
        { 2003, clapIdOf ("BRILLO"), clapValueOf ("BRILLO", 10) },
        { 4999, clapIdOf ("OUT_GAIN"), clapValueOf ("OUT_GAIN", -12) },
    };

    std::string error;
    // This instance gets every event in one run, cut into blocks of 509 only.
    ASSERT_TRUE (plugin->activate (rate, 1, block));
    const auto output = plugin->process (input, block, changes, error);
    ASSERT_TRUE (error.empty()) << error;

    // The reference: a second instance whose host cuts its blocks where the events fall and sends
    // each at the start of its piece.
    HostedPlugin split (*builtClap(), host, error);
    ASSERT_TRUE (error.empty()) << error;
    ASSERT_TRUE (split.activate (rate, 1, block));
    Signal reference (2);
    uint32_t start = 0;
    auto next = changes.begin();
    // Each piece ends at the next event, the next block edge or the end of the input, whichever
    // comes first.
    while (start < input[0].size())
    {
        std::vector<ParamChange> here;
        // Every event on the current frame goes out at frame 0 of its piece, both of them at 777.
        for (; next != changes.end() && next->frame == start; ++next)
            here.push_back ({ 0, next->id, next->value });
        // The next multiple of block after start, so no piece crosses an edge of the first run's
        // blocks or exceeds the maxFrames given to activate.
        const auto blockEnd = (start / block + 1) * block;
        // Traced: start 0 ends at 100, 100 at 509, 509 at 777, 777 at 1018; the last piece, from
        // 5599, ends at 6000, the input's length.
        const auto end = std::min<uint32_t> (
            { next != changes.end() ? next->frame : blockEnd, blockEnd, static_cast<uint32_t> (input[0].size()) });
        Signal piece (2);
        for (size_t ch = 0; ch < 2; ++ch)
            piece[ch].assign (input[ch].begin() + start, input[ch].begin() + end);
        // Each piece is its own process call, with its own start_processing and stop_processing.
        const auto out = split.process (piece, end - start, here, error);
        ASSERT_TRUE (error.empty()) << error;
        for (size_t ch = 0; ch < 2; ++ch)
            reference[ch].insert (reference[ch].end(), out[ch].begin(), out[ch].end());
        start = end;
    }

    // No shift: both instances share the same latency, so the outputs line up sample for sample.
    EXPECT_EQ (firstDifference (output, reference, 0), -1)
        << "with events inside blocks, the output leaves that of blocks cut at the events at this sample";
}

TEST_F (ClapRender, BypassKeepsTheLatency)
{
    constexpr double rate = 44100.0;
    constexpr uint32_t block = 256;
    const auto input = testSignal (2, 8192, rate);

    // Bypass is sent as 1.0 directly; the 10 on IN_GAIN makes any processing that still runs show
    // in the output.
    plugin->flush ({ { 0, clapIdOf ("BYPASS"), 1.0 }, { 0, clapIdOf ("IN_GAIN"), clapValueOf ("IN_GAIN", 10) } });
    ASSERT_TRUE (plugin->activate (rate, 1, block));
    std::string error;
    const auto output = plugin->process (input, block, {}, error);
    ASSERT_TRUE (error.empty()) << error;

    const auto* latencyExtension = plugin->extension<clap_plugin_latency> (CLAP_EXT_LATENCY);
    ASSERT_NE (latencyExtension, nullptr);
    // The reported latency must match the one with processing on, so a host's delay compensation
    // is unchanged by the bypass.
    EXPECT_EQ (latencyExtension->get (&plugin->plugin()), latency) << "the latency changed with the bypass";
    EXPECT_EQ (firstDifference (output, input, latency), -1)
        << "the bypassed output is not the input " << latency << " samples later, from this sample";
}
