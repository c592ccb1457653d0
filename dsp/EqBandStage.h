#pragma once

#include "SvfEqBand.h"

#include <type_traits>
#include <utility>

template <typename FirstGain, typename SecondGain>
class EqBandPair;

template <typename Gain, typename = void>
struct KeepsLinearGain : std::false_type
{
};

template <typename Gain>
struct KeepsLinearGain<Gain, std::void_t<decltype (std::declval<const Gain&>().linearAt (0))>> : std::true_type
{
};

template <typename Gain, typename = void>
struct IsFixedGain : std::false_type
{
};

template <typename Gain>
struct IsFixedGain<Gain, std::void_t<decltype (Gain::fixed)>> : std::bool_constant<Gain::fixed>
{
};

/** Takes a band's gain in dB at a frame, converted by the band, or where the gain keeps its own
    conversion (gain.linearAt (frame)), from there; whether it changed. A fixed gain was taken
    when its stage was made. */
template <typename Band, typename Gain>
[[gnu::always_inline]] inline bool takeGainAt (Band& band, const Gain& gain, int frame) noexcept
{
    if constexpr (IsFixedGain<Gain>::value)
        return false;

    const auto db = gain.at (frame);
    if constexpr (KeepsLinearGain<Gain>::value)
        return band.takeGain (db, [&gain, frame] { return gain.linearAt (frame); });
    else
        return band.takeGain (db);
}

/** An equaliser band as a stage of a StagePipeline, both channels in lanes; a band switched off
    passes its input on. gain.at (frame) is the band's gain in dB at each frame of the block, and
    gain.linearAt (frame), where the gain has it, its conversion (DecibelGain::ofBand). Two
    such stages in a row share a register (EqBandPair). */
template <typename Gain>
struct EqBandStage
{
    EqBandStage (SvfEqBand::Pair& bandToRun, bool isOn, Gain bandGain) noexcept :
        band (bandToRun), on (isOn), gain (bandGain)
    {
        // Taken once here rather than tested on every frame.
        if constexpr (IsFixedGain<Gain>::value)
            if (on)
                band.takeGain (gain.at (0));
    }

    SvfEqBand::Pair& band;
    bool on;
    Gain gain;

    [[gnu::always_inline]] FloatLanes operator() (FloatLanes x, int frame) const noexcept
    {
        if (! on)
            return x;

        takeGainAt (band, gain, frame);
        return band.processAtGain (x);
    }

    template <typename NextGain>
    EqBandPair<Gain, NextGain> pairWith (const EqBandStage<NextGain>& next) const noexcept
    {
        return { *this, next };
    }
};

/** The gain of a band that does not glide. */
struct FixedGain
{
    static constexpr bool fixed = true;
    float db;

    float at (int) const noexcept { return db; }
};

// Two stages in a row share a register.
#include "EqBandPair.h"
