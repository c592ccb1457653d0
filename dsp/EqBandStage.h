#pragma once

#include "SvfEqBand.h"

/** An equaliser band as a stage of a StagePipeline, both channels in lanes; a band switched off
    passes its input on. gain.at (frame) is the band's gain in dB at each frame of the block. */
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
};

/** The gain of a band that does not glide. */
struct FixedGain
{
    float db;

    float at (int) const noexcept { return db; }
};
