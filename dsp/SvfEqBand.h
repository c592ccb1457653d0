#pragma once

#include "DecibelGain.h"
#include "FloatLanes.h"

/** One channel of a bell or low-shelf equaliser band: a trapezoidal
    state-variable filter whose outputs are mixed back into the input. Frequency and Q
    are fixed by setup; the gain arrives in dB with every sample and is converted to a
    linear factor only when it changes.
*/
class SvfEqBand
{
public:
    enum class Type : int
    {
        Bell = 0,
        LowShelf = 1
    };

    static constexpr float maxFrequencyRatio = 0.45f;
    /** Stands for "no linear gain computed yet". */
    static constexpr float noCachedGainDb = 1.0e9f;

    void setup (double sampleRate, float frequencyHz, float q, Type newType);

    /** Clears the integrator states; settings and the gain cache stay. */
    void reset() noexcept;

    float processSample (float x, float gainDb) noexcept
    {
        updateGain (gainDb);
        return step (x, s1, s2, gainLinear);
    }

    /** The same band on both channels, stepped together with one vector lane per channel: the
        arithmetic of a processSample call per channel, with one gain conversion for both. It
        works on a copy of the two bands, so that a loop keeps their states in registers;
        store() writes them back. */
    class Pair;

private:
    // Written as a negated equality so that a NaN on either side counts as a change.
    [[gnu::always_inline]] void updateGain (float gainDb) noexcept
    {
        if (! (gainDb == cachedGainDb))
        {
            cachedGainDb = gainDb;
            gainLinear = DecibelGain::ofBand (gainDb);
        }
    }

    /** One step of the filter for a sample, or for a frame of lanes, with the given states. */
    template <typename Value>
    Value step (Value x, Value& state1, Value& state2, float linearGain) const noexcept
    {
        const auto hp = (x - gPlusTwoR * state1 - state2) * h;
        const auto bp = g * hp + state1;
        const auto lp = g * bp + state2;
        state1 = g * hp + bp;
        state2 = g * bp + lp;

        const auto a = linearGain - 1.0f;

        // Most bands are bells: their mix falls through, where a jump out to it and back in every
        // frame of a long loop costs the processor's front end more than the arithmetic.
        if (__builtin_expect (type == Type::Bell, 1))
            return x + a * bp * twoR;

        return x + a * lp;
    }

    Type type = Type::Bell;
    float g = 0.0f;
    float twoR = 0.0f;
    float gPlusTwoR = 0.0f;
    float h = 1.0f;
    float s1 = 0.0f, s2 = 0.0f;
    float cachedGainDb = noCachedGainDb;
    float gainLinear = 1.0f;
};

class SvfEqBand::Pair
{
public:
    explicit Pair (const SvfEqBand (&bands)[2]) noexcept :
        band (bands[0]), s1 { bands[0].s1, bands[1].s1, 0.0f, 0.0f }, s2 { bands[0].s2, bands[1].s2, 0.0f, 0.0f }
    {
    }

    /** Writes the states (and the gain cache) back into the bands of the channels in use. */
    void store (SvfEqBand (&bands)[2], int numChannels) const noexcept
    {
        for (int ch = 0; ch < numChannels && ch < 2; ++ch)
        {
            const auto lane = static_cast<unsigned> (ch);
            bands[ch].s1 = s1[lane];
            bands[ch].s2 = s2[lane];
            bands[ch].cachedGainDb = band.cachedGainDb;
            bands[ch].gainLinear = band.gainLinear;
        }
    }

    [[gnu::always_inline]] FloatLanes process (FloatLanes x, float gainDb) noexcept
    {
        takeGain (gainDb);
        return processAtGain (x);
    }

    /** process() in two steps, for a loop that converts the gain one frame ahead. */
    [[gnu::always_inline]] void takeGain (float gainDb) noexcept { band.updateGain (gainDb); }

    [[gnu::always_inline]] FloatLanes processAtGain (FloatLanes x) noexcept
    {
        return band.step (x, s1, s2, band.gainLinear);
    }

private:
    SvfEqBand band;
    FloatLanes s1, s2;
};
