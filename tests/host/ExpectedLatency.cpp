#include "ExpectedLatency.h"

#include <juce_dsp/juce_dsp.h>

namespace host_test
{
namespace
{
// JUCE's figure follows from the filter designs alone, whatever the channel count.
double oversamplerLatency (int numStages)
{
    return static_cast<double> (
        juce::dsp::Oversampling<float> (1, static_cast<size_t> (numStages),
                                        juce::dsp::Oversampling<float>::filterHalfBandPolyphaseIIR, true, false)
            .getLatencyInSamples());
}
} // namespace

int expectedLatencySamples() { return juce::roundToInt (oversamplerLatency (2) + oversamplerLatency (1)); }
} // namespace host_test
