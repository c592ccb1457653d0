#pragma once

#include "ChannelPair.h"
#include "DecibelGain.h"
#include "StateVariableCore.h"

#include <juce_dsp/juce_dsp.h>

/** One channel of a bell or low-shelf equaliser band: a trapezoidal state-variable filter whose
    outputs are mixed back into the input. Frequency and Q are fixed by setup; the gain arrives in
    dB with every sample and is converted to a linear factor only when it changes.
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

    struct Settings
    {
        float frequencyHz = 1000.0f;
        float q = 0.7071f;
        Type type = Type::Bell;
    };

    /** Designs the band for the rate (its frequency limited to 45 % of it) and clears its state. */
    void prepare (const juce::dsp::ProcessSpec& spec, const Settings& settings);

    /** Clears the integrator states; settings and the gain cache stay. */
    void reset() noexcept;

    float processSample (float x, float gainDb) noexcept
    {
        takeGain (gainDb);
        return step (x, state.s1, state.s2);
    }

    /** The same band on both channels, with one gain conversion for both (see ChannelPair). */
    using Pair = ChannelPair<SvfEqBand>;

private:
    friend Pair;
    template <typename, typename>
    friend class EqBandPair;
    using PairOwner = SvfEqBand[2];

    static SvfEqBand pairCopy (const PairOwner& bands) noexcept { return bands[0]; }
    static TwoStates& channelStates (PairOwner& bands, int ch) noexcept { return bands[ch].state; }
    static const TwoStates& channelStates (const PairOwner& bands, int ch) noexcept { return bands[ch].state; }

    /** The gain cache goes back with the states. */
    void keepAfterPair (PairOwner& bands, int numChannels) const noexcept
    {
        for (int ch = 0; ch < numChannels && ch < 2; ++ch)
        {
            bands[ch].cachedGainDb = cachedGainDb;
            bands[ch].gainLinear = gainLinear;
        }
    }

    /** Whether the gain changed. Written as a negated equality so that a NaN on either side
        counts as a change. */
    [[gnu::always_inline]] bool takeGain (float gainDb) noexcept
    {
        return takeGain (gainDb, [gainDb] { return DecibelGain::ofBand (gainDb); });
    }

    /** takeGain, with linear () giving DecibelGain::ofBand (gainDb) where it was worked out ahead. */
    template <typename Linear>
    [[gnu::always_inline]] bool takeGain (float gainDb, Linear&& linear) noexcept
    {
        if (gainDb == cachedGainDb)
            return false;

        cachedGainDb = gainDb;
        gainLinear = linear();
        return true;
    }

    /** One step of the filter at the current gain, for a sample or a frame of lanes. */
    template <typename Value>
    [[gnu::always_inline]] Value step (Value x, Value& s1, Value& s2) const noexcept
    {
        const auto out = core.step (x, s1, s2);
        const auto a = gainLinear - 1.0f;

        // Most bands are bells: their mix falls through, where a jump out to it and back in every
        // frame of a long loop costs the processor's front end more than the arithmetic.
        if (__builtin_expect (type == Type::Bell, 1))
            return bellMix (x, out, a, twoR);

        return shelfMix (x, out, a);
    }

    /** The outputs mixed into the input, with a the linear gain less one. */
    template <typename Value, typename Outputs, typename Coefficient>
    [[gnu::always_inline]] static Value bellMix (Value x, const Outputs& out, Coefficient a, Coefficient twoR) noexcept
    {
        return x + a * out.bandPass * twoR;
    }

    template <typename Value, typename Outputs, typename Coefficient>
    [[gnu::always_inline]] static Value shelfMix (Value x, const Outputs& out, Coefficient a) noexcept
    {
        return x + a * out.lowPass;
    }

    Type type = Type::Bell;
    StateVariableCore core;
    float twoR = 0.0f;
    TwoStates state;
    float cachedGainDb = noCachedGainDb;
    float gainLinear = 1.0f;
};
