#pragma once

#include "FloatLanes.h"

/** One channel of a topology-preserving state-variable filter's band-pass output: the side-chain
    detectors' filter, in the arithmetic of juce::dsp::StateVariableTPTFilter, but inline and small
    enough to be copied into a processing loop.
*/
class TptBandPass
{
public:
    void prepare (double sampleRate, float cutoffHz, float resonance) noexcept;

    void reset() noexcept { s1 = s2 = 0.0f; }

    float processSample (float x) noexcept { return step (x, s1, s2); }

    /** The same filter on both channels, stepped together with one vector lane per channel, on a
        copy that a loop keeps in registers; store() writes the states back. */
    class Pair;

private:
    template <typename Value>
    Value step (Value x, Value& state1, Value& state2) const noexcept
    {
        const auto yHP = h * (x - state1 * (g + R2) - state2);
        const auto yBP = yHP * g + state1;
        state1 = yHP * g + yBP;
        const auto yLP = yBP * g + state2;
        state2 = yBP * g + yLP;
        return yBP;
    }

    float g = 0.0f, R2 = 0.0f, h = 1.0f;
    float s1 = 0.0f, s2 = 0.0f;
};

class TptBandPass::Pair
{
public:
    explicit Pair (const TptBandPass (&filters)[2]) noexcept :
        filter (filters[0]), s1 { filters[0].s1, filters[1].s1, 0.0f, 0.0f }, s2 { filters[0].s2, filters[1].s2, 0.0f,
                                                                                   0.0f }
    {
    }

    /** Writes the states back into the filters of the channels in use. */
    void store (TptBandPass (&filters)[2], int numChannels) const noexcept
    {
        for (int ch = 0; ch < numChannels && ch < 2; ++ch)
        {
            filters[ch].s1 = s1[static_cast<unsigned> (ch)];
            filters[ch].s2 = s2[static_cast<unsigned> (ch)];
        }
    }

    FloatLanes process (FloatLanes x) noexcept { return filter.step (x, s1, s2); }

private:
    TptBandPass filter;
    FloatLanes s1, s2;
};
