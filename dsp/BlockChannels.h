#pragma once

#include <juce_dsp/juce_dsp.h>

#include <algorithm>

/** The first one or two channels of a stage's block as the array of channel pointers that the
    frame loops take (loadFrame, storeFrame). */
struct BlockChannels
{
    explicit BlockChannels (const juce::dsp::AudioBlock<float>& block) noexcept :
        numChannels (static_cast<int> (std::min (block.getNumChannels(), size_t { 2 }))),
        numSamples (static_cast<int> (block.getNumSamples()))
    {
        for (int ch = 0; ch < numChannels; ++ch)
            pointers[ch] = block.getChannelPointer (static_cast<size_t> (ch));
    }

    float* pointers[2] {};
    int numChannels;
    int numSamples;
};
