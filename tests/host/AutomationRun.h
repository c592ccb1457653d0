#pragma once

#include "PluginUnderTest.h"

#include <vector>

namespace host_test
{
/** One parameter change of an automation script, due once the audio has reached a sample. */
struct ParameterMove
{
    int dueAtSample;
    int parameter;
    float value; // real units
};

/** Plays audio through the plug-in on an audio thread in host blocks of varying size, paced at
    a few times real time, while an automation thread applies the moves as the audio reaches
    them, the way a host's automation thread does. The message thread keeps dispatching. */
class AutomationRun
{
public:
    struct Result
    {
        juce::AudioBuffer<float> output;
        /** For each move, the sample the audio had reached when it was applied: it takes effect at
            that sample or within the next host block. */
        std::vector<int> appliedAtSample;
    };

    static constexpr double realTimeFactor = 8.0;

    /** Runs on the message thread and returns when the whole input has been processed. */
    static Result run (hosting::PluginUnderTest& plugin, const juce::AudioBuffer<float>& input,
                       const std::vector<ParameterMove>& moves, int largestHostBlock);
};
} // namespace host_test
