#pragma once

#include "FloatLanes.h"

#include <utility>

/** The running state of one channel of a filter with two state variables. */
struct TwoStates
{
    float s1 = 0.0f, s2 = 0.0f;
};

/** A filter on both channels, stepped together with one vector lane per channel: each lane does the
    arithmetic of the one-channel filter. It works on a copy of the filter and of the channels'
    states, so that a loop keeps them in registers; store() writes them back.

    The unit tells where its states live in what its owner holds (Unit::PairOwner: two units, one
    per channel, or one unit for both), through Unit::pairCopy (the copy the pair steps),
    Unit::channelStates and pairCopy.keepAfterPair (what else goes back); it steps lanes through
    its own step (x, s1, s2). */
template <typename Unit>
class ChannelPair
{
public:
    using Owner = typename Unit::PairOwner;

    explicit ChannelPair (const Owner& owner) noexcept :
        unit (Unit::pairCopy (owner)), s1 { Unit::channelStates (owner, 0).s1, Unit::channelStates (owner, 1).s1, 0.0f,
                                            0.0f },
        s2 { Unit::channelStates (owner, 0).s2, Unit::channelStates (owner, 1).s2, 0.0f, 0.0f }
    {
    }

    /** Writes the states of the channels in use back, and what the unit keeps from the block. */
    void store (Owner& owner, int numChannels) const noexcept
    {
        for (int ch = 0; ch < numChannels && ch < 2; ++ch)
        {
            const auto lane = static_cast<unsigned> (ch);
            Unit::channelStates (owner, ch) = { s1[lane], s2[lane] };
        }

        unit.keepAfterPair (owner, numChannels);
    }

    [[gnu::always_inline]] FloatLanes process (FloatLanes x) noexcept { return unit.step (x, s1, s2); }

    /** For a unit whose gain arrives in dB with every frame. */
    [[gnu::always_inline]] FloatLanes process (FloatLanes x, float gainDb) noexcept
    {
        takeGain (gainDb);
        return processAtGain (x);
    }

    /** process (x, gainDb) in two steps, for a loop that converts the gain one frame ahead. */
    template <typename... Linear>
    [[gnu::always_inline]] bool takeGain (float gainDb, Linear&&... linear) noexcept
    {
        return unit.takeGain (gainDb, std::forward<Linear> (linear)...);
    }

    /** The unit's copy and the channels' states, for a stage that runs two pairs in one register. */
    Unit& steppedUnit() noexcept { return unit; }
    FloatLanes& firstStates() noexcept { return s1; }
    FloatLanes& secondStates() noexcept { return s2; }
    [[gnu::always_inline]] FloatLanes processAtGain (FloatLanes x) noexcept { return unit.step (x, s1, s2); }

    /** For a unit whose coefficients glide over a block. */
    template <typename Design>
    void glideTo (const Design& newDesign, int numSamples) noexcept
    {
        unit.glideTo (newDesign, numSamples);
    }

private:
    Unit unit;
    FloatLanes s1, s2;
};
