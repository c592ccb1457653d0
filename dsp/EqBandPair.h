#pragma once

#include "EqBandStage.h"
#include "FloatLanes.h"
#include "StateVariableCore.h"
#include "SvfEqBand.h"

/** Two equaliser bands that follow each other in a StagePipeline, run in one register: the first
    band's two channels in lanes 0 and 1, the second's in lanes 2 and 3, a frame behind, on what
    the first handed over at the step before. One instruction then steps both bands, and each lane
    does its own band's arithmetic, so the output is the same to the bit. The pair takes two places
    of the pipeline; finish () writes the states back to the bands that are on. */
template <typename FirstGain, typename SecondGain>
class EqBandPair
{
public:
    static constexpr int span = 2;

    EqBandPair (const EqBandStage<FirstGain>& firstStage, const EqBandStage<SecondGain>& secondStage) noexcept :
        first (firstStage), second (secondStage)
    {
        const auto& a = first.band.steppedUnit();
        const auto& b = second.band.steppedUnit();
        core = { halves (a.core.g, b.core.g), halves (a.core.gPlusTwoR, b.core.gPlusTwoR),
                 halves (a.core.h, b.core.h) };
        twoR = halves (a.twoR, b.twoR);
        gainLessOne = halves (a.gainLinear - 1.0f, b.gainLinear - 1.0f);
        bothBells = a.type == SvfEqBand::Type::Bell && b.type == SvfEqBand::Type::Bell;
        bells = halvesWhere (a.type == SvfEqBand::Type::Bell, b.type == SvfEqBand::Type::Bell);
        s1 = joinFrames (first.band.firstStates(), second.band.firstStates());
        s2 = joinFrames (first.band.secondStates(), second.band.secondStates());
    }

    template <typename Has>
    [[gnu::always_inline]] FloatLanes operator() (FloatLanes x, int frame, Has has) noexcept
    {
        const auto firstRuns = first.on && has (0);
        const auto secondRuns = second.on && has (1);

        auto& a = first.band.steppedUnit();
        auto& b = second.band.steppedUnit();
        if (firstRuns && takeGainAt (first.band, first.gain, frame))
            gainLessOne = withLowFrame (gainLessOne, FloatLanes {} + (a.gainLinear - 1.0f));
        if (secondRuns && takeGainAt (second.band, second.gain, frame - 1))
            gainLessOne = joinFrames (gainLessOne, FloatLanes {} + (b.gainLinear - 1.0f));

        const auto in = joinFrames (x, held);
        auto next1 = s1, next2 = s2;
        const auto out = core.step (in, next1, next2);
        const auto bellOut = SvfEqBand::bellMix (in, out, gainLessOne, twoR);
        const auto y = bothBells ? bellOut : (bells ? bellOut : SvfEqBand::shelfMix (in, out, gainLessOne));

        // In the middle of the block a band that is off stays off: its lanes compute what no one
        // reads, and its states are never written back.
        if (has (0) && has (1))
        {
            s1 = next1;
            s2 = next2;

            if (first.on && second.on)
            {
                held = y;
                return highFrame (y);
            }

            if (second.on)
            {
                held = joinFrames (in, highFrame (y));
                return highFrame (y);
            }

            held = first.on ? y : in;
            return highFrame (in);
        }

        // At the block's edges a band may have no frame: it keeps its states.
        const auto runs = halvesWhere (firstRuns, secondRuns);
        s1 = runs ? next1 : s1;
        s2 = runs ? next2 : s2;
        held = runs ? y : in;
        return highFrame (held);
    }

    void finish() noexcept
    {
        if (first.on)
        {
            first.band.firstStates() = s1;
            first.band.secondStates() = s2;
        }

        if (second.on)
        {
            second.band.firstStates() = highFrame (s1);
            second.band.secondStates() = highFrame (s2);
        }
    }

private:
    static FloatLanes halves (float low, float high) noexcept { return FloatLanes { low, low, high, high }; }

    EqBandStage<FirstGain> first;
    EqBandStage<SecondGain> second;
    StateVariableCoreOf<FloatLanes> core;
    FloatLanes twoR, gainLessOne;
    FloatLanes s1, s2;
    /** The first band's output of the step before: the second band's input. */
    FloatLanes held {};
    bool bothBells;
    LaneMask bells;
};
