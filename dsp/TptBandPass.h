#pragma once

#include "ChannelPair.h"
#include "StateVariableCore.h"

#include <juce_dsp/juce_dsp.h>

/** One channel of a topology-preserving state-variable filter's band-pass output: the side-chain
    detectors' filter, in the arithmetic of juce::dsp::StateVariableTPTFilter, but inline and small
    enough to be copied into a processing loop.
*/
class TptBandPass
{
public:
    struct Settings
    {
        float cutoffHz = 1000.0f;
        float resonance = 0.7071f;
    };

    void prepare (const juce::dsp::ProcessSpec& spec, const Settings& settings) noexcept;

    void reset() noexcept { state = {}; }

    float processSample (float x) noexcept { return step (x, state.s1, state.s2); }

    /** The same filter on both channels (see ChannelPair). */
    using Pair = ChannelPair<TptBandPass>;

private:
    friend Pair;
    using PairOwner = TptBandPass[2];

    static TptBandPass pairCopy (const PairOwner& filters) noexcept { return filters[0]; }
    static TwoStates& channelStates (PairOwner& filters, int ch) noexcept { return filters[ch].state; }
    static const TwoStates& channelStates (const PairOwner& filters, int ch) noexcept { return filters[ch].state; }
    void keepAfterPair (PairOwner&, int) const noexcept {}

    template <typename Value>
    [[gnu::always_inline]] Value step (Value x, Value& s1, Value& s2) const noexcept
    {
        return core.step (x, s1, s2).bandPass;
    }

    StateVariableCore core;
    TwoStates state;
};
