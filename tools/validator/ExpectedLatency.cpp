#include "ExpectedLatency.h"

#include <juce_dsp/juce_dsp.h>

namespace validation
{
namespace
{
double oversamplerLatency (int numChannels, int numStages)
{
    juce::dsp::Oversampling<float> oversampler (static_cast<size_t> (numChannels), static_cast<size_t> (numStages),
                                                juce::dsp::Oversampling<float>::filterHalfBandPolyphaseIIR, true,
                                                false);
    oversampler.initProcessing (512);
    return static_cast<double> (oversampler.getLatencyInSamples());
}
} // namespace

double expectedLatencyBeforeRounding (int numChannels)
{
    return oversamplerLatency (numChannels, 2) + oversamplerLatency (numChannels, 1);
}

int expectedLatencySamples (int numChannels) { return juce::roundToInt (expectedLatencyBeforeRounding (numChannels)); }
} // namespace validation
