#include "ClickMeasure.h"
#include "ProcessorHarness.h"
#include "TestSignals.h"

#include <gtest/gtest.h>

using test_support::makePreparedProcessor;
using test_support::multichannel;
using test_support::render;
using test_support::Settings;

namespace
{
constexpr double rate = 48000.0;
constexpr int preparedBlock = 512;
const int settleSamples = static_cast<int> (0.1 * rate);

/** The parameters that must never click, with the extremes a user might throw them to. */
const std::vector<std::pair<const char*, std::vector<float>>> rampedParameters {
    { "IN_GAIN", { -24.0f, 0.0f, 24.0f } },   { "OUT_GAIN", { -24.0f, 0.0f, 24.0f } },
    { "CUERPO", { -12.0f, 0.0f, 12.0f } },    { "MADERA", { -12.0f, 0.0f, 12.0f } },
    { "FOCO", { -12.0f, 0.0f, 12.0f } },      { "BRILLO", { -15.0f, 0.0f, 15.0f } },
    { "INPUT_SOURCE", { 0.0f, 1.0f, 2.0f } }, { "HPF_STATE", { 0.0f, 1.0f, 2.0f } },
    { "LPF_STATE", { 0.0f, 1.0f, 2.0f } },    { "BYPASS", { 0.0f, 1.0f } },
};

std::vector<std::vector<float>> channelsOf (const juce::AudioBuffer<float>& buffer)
{
    std::vector<std::vector<float>> channels;
    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
        channels.emplace_back (buffer.getReadPointer (ch), buffer.getReadPointer (ch) + buffer.getNumSamples());
    return channels;
}

/** Largest |y[n] - 2 y[n-1] + y[n-2]| from `from` on, over every channel: the waveform's own curvature. */
float largestSecondDifference (const juce::AudioBuffer<float>& output, int from)
{
    float largest = 0.0f;
    for (const auto& channel : channelsOf (output))
        largest = std::max (largest, test_support::largestSecondDifference (channel, from));
    return largest;
}

Settings asSettings (const std::map<juce::String, float>& state) { return { state.begin(), state.end() }; }
} // namespace

TEST (ClickFree, ThrowingEveryRampedControlAroundLeavesNoDiscontinuity)
{
    const int numSamples = static_cast<int> (6.0 * rate);
    const auto input = multichannel (test_signals::sine (220.0, rate, numSamples, 0.25f), 2);
    juce::Random random (20261212);

    // COMPRESOR and COMP_ROUTING take effect at the next sub-block by design; they stay put.
    std::map<juce::String, float> state;
    auto processor = makePreparedProcessor (rate, preparedBlock, 2);
    std::vector<std::pair<int, std::map<juce::String, float>>> changes { { 0, state } };

    // Host blocks of varying size; a large step at a random block boundary every 40 to 80 ms.
    auto output = input;
    juce::MidiBuffer midi;
    int nextMove = settleSamples;
    for (int start = 0; start < numSamples;)
    {
        if (start >= nextMove)
        {
            const auto& [id, values] = rampedParameters[(size_t) random.nextInt ((int) rampedParameters.size())];
            const auto value = values[(size_t) random.nextInt ((int) values.size())];
            test_support::setParameter (*processor, id, value);
            state[id] = value;
            changes.push_back ({ start, state });
            nextMove = start + 2000 + random.nextInt (2000);
        }

        const auto length = juce::jmin (1 + random.nextInt (preparedBlock), numSamples - start);
        juce::AudioBuffer<float> block (output.getArrayOfWritePointers(), 2, start, length);
        processor->processBlock (block, midi);
        start += length;
    }

    // What the signal itself has in each state it went through: the same input, rendered steadily.
    const auto steadyInput = multichannel (test_signals::sine (220.0, rate, settleSamples * 3, 0.25f), 2);
    std::vector<float> steadyLargest;
    for (const auto& change : changes)
    {
        auto steady = makePreparedProcessor (rate, preparedBlock, 2, asSettings (change.second));
        steadyLargest.push_back (largestSecondDifference (render (*steady, steadyInput, 256), settleSamples));
    }

    // Within 50 ms of a change the output may still carry the previous state, or both blended.
    // A click is a step of the waveform: far above what either state's own waveform has.
    std::vector<test_support::StateChange> stateChanges;
    for (size_t k = 0; k < changes.size(); ++k)
        stateChanges.push_back ({ changes[k].first, k });

    const int blendSamples = static_cast<int> (0.05 * rate);
    constexpr double allowance = 4.0;
    const auto score =
        test_support::scoreClicks (channelsOf (output), stateChanges, steadyLargest, blendSamples, settleSamples);

    EXPECT_GT (changes.size(), 60u);
    EXPECT_LE (score.worstRatio, allowance) << "a click at sample " << score.atSample;
}
