/*
 * Checks that automating each parameter from a second thread while audio plays keeps the output
 * finite and, for smoothed parameters, free of clicks. makeScript builds a timed list of moves,
 * records the full parameter state after each one, and groups them into one phase per parameter,
 * followed by a one-second burst over all parameters. checkAutomation plays a tone through the
 * plug-in with AutomationRun applying those moves. It then renders each distinct state alone to
 * learn its steady curvature and scores each phase with scoreClicks against those references.
 * checkMeasureSensitivity first shows that an unramped step scores above the allowance.
 */
#include "AutomationChecks.h"

#include "AutomationRun.h"
#include "ClickMeasure.h"
#include "ExpectedParameters.h"
#include "Signals.h"

#include <map>

namespace validation
{
namespace
{
constexpr double rate = 48000.0;
constexpr int preparedBlock = 512;
constexpr double toneHz = 220.0;
constexpr float toneAmplitude = 0.25f;
// A smoothed phase fails when a change reaches four times the steady curvature of its states, and
// an unramped 1 dB step must score above this figure.
constexpr double allowance = 4.0;
// 100 ms (4800 samples) of untouched audio before the first move and again after the last.
const int settleSamples = static_cast<int> (0.1 * rate);

using State = std::vector<float>; // real values in the order of expectedParameters()

/** COMPRESOR and COMP_ROUTING take effect at the next sub-block by design, without smoothing. */
bool isSmoothed (int parameter)
{
    const juce::String id (expectedParameters()[static_cast<size_t> (parameter)].id);
    return id != "COMPRESOR" && id != "COMP_ROUTING";
}

State defaultState()
{
    // Defaults are taken in expectedParameters() order, so index i of every State refers to
    // parameter i.
    State state;
    for (const auto& parameter : expectedParameters())
        state.push_back (parameter.defaultValue);
    return state;
}

/** The stretch of the script in which one parameter moves, and the states it goes through. */
struct Phase
{
    int parameter;
    // The phase's sample range in the input, from the time before its first move to 4000 samples
    // after its last.
    int startSample, endSample;
    // A half-open range [firstMove, endMove) into Script::moves and stateAfterMove.
    size_t firstMove, endMove;
    // The state in force as the phase begins, the reference for audio before its first move.
    State before;
};

struct Script
{
    std::vector<ParameterMove> moves;
    // stateAfterMove[m] is the whole state once moves[m] has taken effect, kept parallel to moves.
    std::vector<State> stateAfterMove;
    std::vector<Phase> phases;
    int allAtOnceStart = 0;
    int totalSamples = 0;
};

/** Each parameter in turn thrown between its ends and its default every 40 to 80 ms, then
    back to its default; last, all of them at once every 2 to 20 ms for a second. */
Script makeScript (int movesPerParameter)
{
    Script script;
    // A fixed seed, so every run produces the same script and a failure reproduces.
    juce::Random random (20261212);
    auto state = defaultState();
    int time = settleSamples;

    const auto move = [&] (int parameter, float value, int interval)
    {
        // time advances before each move is stored, so moves rise strictly in sample, and each
        // stored State is a copy taken after the change.
        time += interval;
        script.moves.push_back ({ time, parameter, value });
        state[static_cast<size_t> (parameter)] = value;
        script.stateAfterMove.push_back (state);
    };

    for (int p = 0; p < static_cast<int> (expectedParameters().size()); ++p)
    {
        const auto& expected = expectedParameters()[static_cast<size_t> (p)];
        // endSample and endMove are filled in once the phase's moves are known.
        Phase phase { p, time, 0, script.moves.size(), 0, state };

        for (int k = 0; k < movesPerParameter; ++k)
        {
            const auto values = expected.extremes();
            auto value = state[static_cast<size_t> (p)];
            // Draws again until the value differs, so every move in a phase changes the parameter.
            while (value == state[static_cast<size_t> (p)])
                value = values[static_cast<size_t> (random.nextInt (static_cast<int> (values.size())))];
            // 2000 + nextInt(2000) gives 2000 to 3999 samples, about 42 to 83 ms at 48 kHz.
            move (p, value, 2000 + random.nextInt (2000));
        }

        // Returns to the default only if the parameter is not already there, so no move changes
        // nothing.
        if (state[static_cast<size_t> (p)] != expected.defaultValue)
            move (p, expected.defaultValue, 2000 + random.nextInt (2000));

        // 4000 quiet samples (about 83 ms) let the last change settle inside this phase before the
        // next parameter starts.
        time += 4000;
        phase.endSample = time;
        phase.endMove = script.moves.size();
        script.phases.push_back (phase);
    }

    script.allAtOnceStart = time;
    // Moves continue until one second of samples has passed. 100 + nextInt(900) gives 100 to 999
    // samples, about 2 to 21 ms. Values come from sampleValues(), so a pick may repeat the current
    // value.
    while (time < script.allAtOnceStart + static_cast<int> (rate))
    {
        const auto p = random.nextInt (static_cast<int> (expectedParameters().size()));
        const auto values = expectedParameters()[static_cast<size_t> (p)].sampleValues();
        move (p, values[static_cast<size_t> (random.nextInt (static_cast<int> (values.size())))],
              100 + random.nextInt (900));
    }

    // A settling tail follows the burst as well.
    script.totalSamples = time + settleSamples;
    return script;
}

/** The largest second difference of the tone through the plug-in once a state has settled. Each
    state starts from a fresh preparation: the compressor releases over seconds after deep gain
    reduction, which would otherwise leak from one state into the next. */
float steadyCurvature (hosting::PluginUnderTest& plugin, const State& state)
{
    // Parameters are set before prepare, so the fresh preparation starts in this state.
    plugin.release();
    for (size_t i = 0; i < state.size(); ++i)
        plugin.set (static_cast<int> (i), state[i]);
    plugin.prepare (rate, preparedBlock);

    // Renders 300 ms of tone and measures only after the first 150 ms (7200 samples).
    const auto settle = static_cast<int> (0.15 * rate);
    const auto output =
        plugin.process (sineBuffer (toneHz, rate, plugin.channels(), 2 * settle, toneAmplitude), preparedBlock);

    float largest = 0.0f;
    for (int ch = 0; ch < output.getNumChannels(); ++ch)
    {
        std::vector<float> samples (output.getReadPointer (ch), output.getReadPointer (ch) + output.getNumSamples());
        // The worst channel sets the figure.
        largest = std::max (largest, largestSecondDifference (samples, settle));
    }
    return largest;
}

// Copies samples [start, end) of each channel; the caller keeps end within the buffer.
std::vector<std::vector<float>> slice (const juce::AudioBuffer<float>& buffer, int start, int end)
{
    std::vector<std::vector<float>> channels;
    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
        channels.emplace_back (buffer.getReadPointer (ch) + start, buffer.getReadPointer (ch) + end);
    return channels;
}

/** The measure itself must catch a missing ramp: the same tone with a 1 dB step and no ramp. */
void checkMeasureSensitivity (ValidationContext& context)
{
    const auto numSamples = static_cast<int> (0.5 * rate);
    const auto stepAt = numSamples / 2 + 37;
    const auto stepGain = juce::Decibels::decibelsToGain (1.0f);

    std::vector<float> quiet, loud, stepped;
    for (int n = 0; n < numSamples; ++n)
    {
        const auto x =
            toneAmplitude * static_cast<float> (std::sin (juce::MathConstants<double>::twoPi * toneHz * n / rate));
        quiet.push_back (x);
        loud.push_back (x * stepGain);
        stepped.push_back (n < stepAt ? x : x * stepGain);
    }

    // References for state 0 (quiet) and state 1 (loud), matching the indices in the change list
    // below.
    const std::vector<float> steady { largestSecondDifference (quiet, 2), largestSecondDifference (loud, 2) };
    // State 0 holds from sample 0 and state 1 from stepAt, with a blend window of 0.05 s, which is
    // 2400 samples.
    const auto score =
        scoreClicks ({ stepped }, { { 0, 0 }, { stepAt, 1 } }, steady, static_cast<int> (0.05 * rate), 2);
    context.report.expect (score.worstRatio > allowance, "the click measure catches a missing ramp",
                           "a 1 dB step without a ramp scores " + juce::String (score.worstRatio, 1)
                               + "x the steady curvature (limit " + juce::String (allowance, 0) + "x)");
}
} // namespace

void checkAutomation (ValidationContext& context)
{
    auto& report = context.report;
    report.section ("Automation from a second thread while audio runs");
    checkMeasureSensitivity (context);

    auto plugin = context.openPlugin ("for automation");
    if (plugin == nullptr)
        return;

    plugin->setChannels (2);
    plugin->prepare (rate, preparedBlock);

    // Quick runs use 3 moves per parameter instead of 8.
    const auto script = makeScript (context.quick ? 3 : 8);
    const auto input = sineBuffer (toneHz, rate, plugin->channels(), script.totalSamples, toneAmplitude);
    const auto run = AutomationRun::run (*plugin, input, script.moves, preparedBlock);
    // Latency is read after prepare and widens the blend window; with no latency it is 2400 + 512
    // = 2912 samples.
    const auto latency = plugin->instance().getLatencySamples();

    // A change lands at the sample the audio had reached or within the next host block, and the
    // output may carry the state before it for up to 50 ms after (ramps, fades, latency).
    const auto blendSamples = static_cast<int> (0.05 * rate) + preparedBlock + latency;

    // Gives each distinct State one index and one steady render, since a parameter returning to a
    // value reproduces an earlier state.
    std::map<State, size_t> stateIndex;
    std::vector<State> states;
    const auto indexOf = [&] (const State& state)
    {
        const auto [where, isNew] = stateIndex.emplace (state, states.size());
        if (isNew)
            states.push_back (state);
        return where->second;
    };

    for (const auto& phase : script.phases)
    {
        // References are needed only for each phase's starting state and for the states of
        // smoothed parameters; unsmoothed phases are checked only for finite output.
        indexOf (phase.before);
        for (auto m = phase.firstMove; m < phase.endMove; ++m)
            if (isSmoothed (phase.parameter))
                indexOf (script.stateAfterMove[m]);
    }

    std::vector<float> steadyLargest;
    // One fresh render per distinct state on the same instance, done after the automation run's
    // output is captured.
    for (const auto& state : states)
        steadyLargest.push_back (steadyCurvature (*plugin, state));

    for (const auto& phase : script.phases)
    {
        const juce::String id (expectedParameters()[static_cast<size_t> (phase.parameter)].id);
        const auto moves = static_cast<int> (phase.endMove - phase.firstMove);
        bool applied = true;
        for (auto m = phase.firstMove; m < phase.endMove; ++m)
            applied = applied && run.appliedAtSample[m] >= 0;

        const auto nonFinite = countNonFinite (run.output, phase.startSample, phase.endSample - phase.startSample);

        if (! isSmoothed (phase.parameter))
        {
            report.expect (applied && nonFinite == 0, id + " automated",
                           juce::String (moves) + " changes, unsmoothed by design; " + juce::String (nonFinite)
                               + " non-finite samples");
            continue;
        }

        std::vector<StateChange> changes { { 0, indexOf (phase.before) } };
        // Sample positions are made relative to the phase start to match the slice passed to
        // scoreClicks.
        for (auto m = phase.firstMove; m < phase.endMove; ++m)
            changes.push_back ({ run.appliedAtSample[m] - phase.startSample, indexOf (script.stateAfterMove[m]) });

        const auto score = scoreClicks (slice (run.output, phase.startSample, phase.endSample), changes, steadyLargest,
                                        blendSamples, 2);
        report.expect (applied && nonFinite == 0 && score.worstRatio < allowance, id + " automated without clicks",
                       juce::String (moves) + " changes, worst " + juce::String (score.worstRatio, 2)
                           + "x the steady curvature (limit " + juce::String (allowance, 0) + "x) at "
                           + juce::String ((phase.startSample + score.atSample) / rate, 3) + " s; "
                           + juce::String (nonFinite) + " non-finite samples");
    }

    const auto allAtOnceLength = script.totalSamples - script.allAtOnceStart;
    const auto allAtOnceNonFinite = countNonFinite (run.output, script.allAtOnceStart, allAtOnceLength);
    // The burst's move count is every move after the last phase's endMove.
    report.expect (allAtOnceNonFinite == 0, "all twelve automated at once",
                   juce::String (script.moves.size() - script.phases.back().endMove) + " changes in 1 s, "
                       + juce::String (allAtOnceNonFinite) + " non-finite samples, peak "
                       + decibelText (peakOf (run.output, script.allAtOnceStart, allAtOnceLength)));

    plugin->release();
}
} // namespace validation
