// Each smoothed parameter automated from a host's automation thread while audio runs on another,
// through the format's own parameter path: the output must carry no click, judged by the
// waveform's curvature against what the states around each change reach when rendered steadily.
#include "AutomationRun.h"
#include "BuiltPlugin.h"
#include "ClickMeasure.h"
#include "ExpectedParameters.h"
#include "HostSignals.h"

#include <map>

using namespace host_signals;

namespace
{
constexpr double rate = 48000.0;
constexpr int preparedBlock = 512;
const int settleSamples = static_cast<int> (0.1 * rate);

/** The tone every run plays: low enough that its own curvature is small beside a click's. */
juce::AudioBuffer<float> tone (int channels, int numSamples)
{
    return sineBuffer (220.0, rate, channels, numSamples, 0.25f);
}

constexpr int movesPerParameter = 8;
constexpr double allowance = 4.0; // times the steady curvature; a 0.1 dB step scores far above

using State = std::vector<float>; // real values in the order of expectedParameters()

/** One parameter thrown between its ends and its default every 40 to 80 ms, then back to its
    default, from the default state: the moves and the state after each. */
struct Script
{
    std::vector<host_test::ParameterMove> moves;
    std::vector<State> stateAfterMove;
    int totalSamples = 0;
};

State defaultState()
{
    State state;
    for (const auto& parameter : expectedParameters())
        state.push_back (parameter.defaultValue);
    return state;
}

Script makeScript (int parameter)
{
    const auto& expected = expectedParameters()[static_cast<size_t> (parameter)];
    const auto values = expected.extremes();
    juce::Random random (20261212 + parameter);
    Script script;
    auto state = defaultState();
    int time = settleSamples;

    const auto move = [&] (float value)
    {
        time += 2000 + random.nextInt (2000);
        script.moves.push_back ({ time, parameter, value });
        state[static_cast<size_t> (parameter)] = value;
        script.stateAfterMove.push_back (state);
    };

    for (int k = 0; k < movesPerParameter; ++k)
    {
        auto value = state[static_cast<size_t> (parameter)];
        while (value == state[static_cast<size_t> (parameter)])
            value = values[static_cast<size_t> (random.nextInt (static_cast<int> (values.size())))];
        move (value);
    }
    if (state[static_cast<size_t> (parameter)] != expected.defaultValue)
        move (expected.defaultValue);

    script.totalSamples = time + 4000;
    return script;
}

/** The largest second difference of the tone through the plug-in once a state has settled. Each
    state starts from a fresh preparation: the compressor releases over seconds after deep gain
    reduction, which would otherwise leak from one state into the next. */
float steadyCurvature (hosting::PluginUnderTest& plugin, const State& state)
{
    plugin.release();
    for (size_t i = 0; i < state.size(); ++i)
        plugin.set (static_cast<int> (i), state[i]);
    plugin.prepare (rate, preparedBlock);

    const auto settle = static_cast<int> (0.15 * rate);
    const auto out = plugin.process (tone (plugin.channels(), 2 * settle), preparedBlock);

    float largest = 0.0f;
    for (const auto& channel : channelsOf (out, 0, out.getNumSamples()))
        largest = std::max (largest, test_support::largestSecondDifference (channel, settle));
    return largest;
}

/** COMPRESOR and COMP_ROUTING take effect at the next sub-block by design, without smoothing:
    pluginval's automation runs hold them to finite output. */
std::vector<int> smoothedParameters()
{
    std::vector<int> indices;
    for (const auto& parameter : expectedParameters())
        if (juce::String (parameter.id) != "COMPRESOR" && juce::String (parameter.id) != "COMP_ROUTING")
            indices.push_back (indexOfParameter (parameter.id));
    return indices;
}

using FormatAndParameter = std::tuple<hosting::PluginFormat, int>;

class Automation : public testing::TestWithParam<FormatAndParameter>
{
protected:
    hosting::PluginLoader loader;
};

std::string testName (const testing::TestParamInfo<FormatAndParameter>& param)
{
    const auto [format, parameter] = param.param;
    return hosting::toString (format).toStdString() + "_" + expectedParameters()[static_cast<size_t> (parameter)].id;
}

TEST_P (Automation, FromTheHostsAutomationThreadLeavesNoClick)
{
    const auto [format, parameter] = GetParam();
    auto plugin = openBuiltPlugin (loader, format);
    ASSERT_NE (plugin, nullptr);
    ASSERT_TRUE (plugin->setChannels (2));
    plugin->prepare (rate, preparedBlock);

    const auto script = makeScript (parameter);
    const auto input = tone (plugin->channels(), script.totalSamples);
    const auto run = host_test::AutomationRun::run (*plugin, input, script.moves, preparedBlock);
    const auto latency = plugin->instance().getLatencySamples();
    ASSERT_EQ (countNonFinite (run.output), 0);

    // The distinct states the run goes through, each with its steady curvature.
    std::map<State, size_t> stateIndex;
    std::vector<float> steadyLargest;
    const auto indexOf = [&] (const State& state)
    {
        const auto [where, isNew] = stateIndex.emplace (state, steadyLargest.size());
        if (isNew)
            steadyLargest.push_back (steadyCurvature (*plugin, state));
        return where->second;
    };

    std::vector<test_support::StateChange> changes { { 0, indexOf (defaultState()) } };
    for (size_t m = 0; m < script.moves.size(); ++m)
    {
        ASSERT_GE (run.appliedAtSample[m], 0) << "move " << m << " never applied";
        changes.push_back ({ run.appliedAtSample[m], indexOf (script.stateAfterMove[m]) });
    }

    // Scored from where the first move may land, past the tone's own start. A change lands at the
    // sample the audio had reached or within the next host block, and the output may carry the
    // state before it for up to 50 ms after (ramps, fades, latency).
    const auto blendSamples = static_cast<int> (0.05 * rate) + preparedBlock + latency;
    const auto score = test_support::scoreClicks (channelsOf (run.output, 0, run.output.getNumSamples()), changes,
                                                  steadyLargest, blendSamples, settleSamples);
    EXPECT_LT (score.worstRatio, allowance) << "worst at " << score.atSample / rate << " s";
}

INSTANTIATE_TEST_SUITE_P (FormatsAndParameters, Automation,
                          testing::Combine (builtFormats(), testing::ValuesIn (smoothedParameters())), testName);
} // namespace
