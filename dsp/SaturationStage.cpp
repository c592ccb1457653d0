/*
 * Raises the block to four times the rate, shapes every oversampled channel with the saturator,
 * filters it back down into the same block, then removes the clipper's offset with one DC blocker
 * per channel. prepare sizes the oversampler for two stages and the spec's channels before any
 * process call.
 */
#include "SaturationStage.h"

#include "BlockChannels.h"
#include "Saturator.h"

void SaturationStage::prepare (const juce::dsp::ProcessSpec& spec)
{
    oversampler.prepare (spec, { oversamplingStages });

    for (auto& blocker : dcBlockers)
        blocker.prepare (spec);
}

void SaturationStage::reset() noexcept
{
    oversampler.reset();

    for (auto& blocker : dcBlockers)
        blocker.reset();
}

void SaturationStage::process (const juce::dsp::AudioBlock<float>& block, const Settings&) noexcept
{
    auto output = block;
    // The returned block is shaped in place before processSamplesDown reads it.
    auto oversampled = oversampler.processSamplesUp (output);

    for (size_t ch = 0; ch < oversampled.getNumChannels(); ++ch)
        Saturator::shapeBlock (oversampled.getChannelPointer (ch), oversampled.getNumSamples());

    oversampler.processSamplesDown (output);

    const BlockChannels blockChannels (block);
    auto* const* channels = blockChannels.pointers;
    const auto numChannels = blockChannels.numChannels;
    const auto numSamples = blockChannels.numSamples;

    // On local copies, whose states stay in registers: the stores into the buffer could alias the
    // members and put a round trip through memory into every frame's recursion.
    auto left = dcBlockers[0], right = dcBlockers[1];

    // Both channels in one loop, so their two recursions overlap.
    if (numChannels > 1)
    {
        for (int i = 0; i < numSamples; ++i)
        {
            channels[0][i] = left.process (channels[0][i]);
            channels[1][i] = right.process (channels[1][i]);
        }
    }
    else if (numChannels == 1)
    {
        for (int i = 0; i < numSamples; ++i)
            channels[0][i] = left.process (channels[0][i]);
    }

    // Writing the copies back carries the blocker states into the next block.
    dcBlockers[0] = left;
    dcBlockers[1] = right;
}
