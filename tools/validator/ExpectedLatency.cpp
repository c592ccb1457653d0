#include "ExpectedLatency.h"

#include <juce_dsp/juce_dsp.h>

namespace validation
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

double expectedLatencyBeforeRounding() { return oversamplerLatency (2) + oversamplerLatency (1); }

int expectedLatencySamples() { return juce::roundToInt (expectedLatencyBeforeRounding()); }
} // namespace validation
