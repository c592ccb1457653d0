#pragma once

/** One channel of a bell, low-shelf or high-shelf equaliser band: a trapezoidal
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
        LowShelf = 1,
        HighShelf = 2
    };

    static constexpr float maxFrequencyRatio = 0.45f;
    /** Stands for "no linear gain computed yet". */
    static constexpr float noCachedGainDb = 1.0e9f;

    void setup (double sampleRate, float frequencyHz, float q, Type newType);

    /** Clears the integrator states; settings and the gain cache stay. */
    void reset() noexcept;

    float processSample (float x, float gainDb) noexcept
    {
        // Written as a negated equality so that a NaN on either side counts as a change.
        if (! (gainDb == cachedGainDb))
        {
            cachedGainDb = gainDb;
            gainLinear = decibelsToGain (gainDb);
        }

        return processSampleWithLinearGain (x, gainLinear);
    }

    /** The band's step with a linear gain that the owner converted itself, for owners that
        share one conversion between several bands. */
    float processSampleWithLinearGain (float x, float linearGain) noexcept
    {
        const auto hp = (x - gPlusTwoR * s1 - s2) * h;
        const auto bp = g * hp + s1;
        const auto lp = g * bp + s2;
        s1 = g * hp + bp;
        s2 = g * bp + lp;

        const auto a = linearGain - 1.0f;

        switch (type)
        {
            case Type::HighShelf:
                return x + a * hp;
            case Type::LowShelf:
                return x + a * lp;
            case Type::Bell:
            default:
                return x + a * bp * twoR;
        }
    }

    /** expf (dB * ln (10) / 20), with the single-precision constant. */
    static float decibelsToGain (float gainDb) noexcept;

private:
    Type type = Type::Bell;
    float g = 0.0f;
    float twoR = 0.0f;
    float gPlusTwoR = 0.0f;
    float h = 1.0f;
    float s1 = 0.0f, s2 = 0.0f;
    float cachedGainDb = noCachedGainDb;
    float gainLinear = 1.0f;
};
