#pragma once

#include "FixedSlopeFilter.h"
#include "LineInputEqChain.h"
#include "SelectorFade.h"
#include "SelectorFilters.h"

#include <juce_dsp/juce_dsp.h>

#include <iterator>

/** What follows IN_GAIN: the voicing INPUT_SOURCE picks (none for MIC, or a LINE chain), then
    the filters the HPF and LPF selectors pick. Every switch crossfades from the old path. */
class InputStage
{
public:
    struct Settings
    {
        int inputChoice = 0, hpfChoice = 0, lpfChoice = 0;
    };

    void prepare (const juce::dsp::ProcessSpec& spec);

    /** Clears every filter's state; the selectors' positions stay. */
    void reset() noexcept;

    /** Sets the selectors to these choices without a crossfade. */
    void snapTo (const Settings& settings) noexcept;

    /** The first one or two channels in place. */
    void process (const juce::dsp::AudioBlock<float>& block, const Settings& settings) noexcept;

private:
    LineInputEqChain* lineChainFor (int inputChoice) noexcept;

    /** The voicing, then HPF and LPF, for when the voicing's own pass cannot take the filters
        along: MIC, or a selector fading. */
    void runVoicingAndFilters (juce::AudioBuffer<float>& buffer, int numChannels, int numSamples,
                               const Settings& settings, bool filtersSteady) noexcept;
    void runSwitchedFilters (juce::AudioBuffer<float>& buffer, int numChannels, int numSamples,
                             const Settings& settings) noexcept;
    static void runFilter (FixedSlopeFilter& filter, juce::AudioBuffer<float>& buffer, int numChannels,
                           int numSamples) noexcept;
    /** Both filters in one pass, for when neither is fading between choices. */
    static void runFilters (FixedSlopeFilter& highPass, FixedSlopeFilter& lowPass, juce::AudioBuffer<float>& buffer,
                            int numChannels, int numSamples) noexcept;

    LineInputEqChain line1Chain, line2Chain;
    FixedSlopeFilter hpfBank[std::size (SelectorFilters::highPass)], lpfBank[std::size (SelectorFilters::lowPass)];
    SelectorFade inputSelector, hpfSelector, lpfSelector;
    juce::AudioBuffer<float> scratch;
};
