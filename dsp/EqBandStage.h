#pragma once

#include "EqBandPair.h"
#include "SvfEqBand.h"

/** An equaliser band as a stage of a StagePipeline, both channels in lanes; a band switched off
    passes its input on. gain.at (frame) is the band's gain in dB at each frame of the block. Two
    such stages in a row share a register (EqBandPair). */
template <typename Gain>
struct EqBandStage
{
    SvfEqBand::Pair& band;
    bool on;
    Gain gain;

    [[gnu::always_inline]] FloatLanes operator() (FloatLanes x, int frame) const noexcept
    {
        return on ? band.process (x, gain.at (frame)) : x;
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
    float db;

    float at (int) const noexcept { return db; }
};
