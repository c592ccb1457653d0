#pragma once

#include "Biquad.h"
#include "ChannelPair.h"

#include <juce_dsp/juce_dsp.h>

/** The BRILLO high shelf: a biquad for two channels in transposed direct form II whose
    coefficients glide from one sub-block's design to the next. */
class BrilloShelf
{
public:
    struct Settings
    {
        float cornerHz;
        float q;
    };

    /** Sets the corner for the rate and clears the states; snapTo then sets the gain the first
        sub-block starts from, so that it does not glide from a flat shelf. */
    void prepare (const juce::dsp::ProcessSpec& spec, const Settings& settings) noexcept;

    /** Clears the states of both channels; the coefficients stay. */
    void reset() noexcept;

    /** Makes the design for the gain the one the next sub-block starts from, without a glide. */
    void snapTo (float gainDb) noexcept { coefficients = design (gainDb); }

    /** The shelf's coefficients for a gain, in single precision (audio EQ cookbook high shelf). */
    Biquad design (float gainDb) const noexcept;

    /** The shelf on both channels (see ChannelPair), on a copy whose coefficients glide. */
    using Pair = ChannelPair<BrilloShelf>;

private:
    friend Pair;
    using PairOwner = BrilloShelf;

    /** A copy that starts its glide where the shelf is, and stays there until glideTo. */
    static BrilloShelf pairCopy (const BrilloShelf& shelf) noexcept
    {
        auto copy = shelf;
        copy.glideEnd = shelf.coefficients;
        copy.glideStep = { 0.0f, 0.0f, 0.0f, 0.0f, 0.0f };
        return copy;
    }

    static TwoStates& channelStates (BrilloShelf& shelf, int ch) noexcept { return shelf.states[ch]; }
    static const TwoStates& channelStates (const BrilloShelf& shelf, int ch) noexcept { return shelf.states[ch]; }

    /** The glide's end is the design the next sub-block starts from: exactly the new design,
        whether or not the frames ran. */
    void keepAfterPair (BrilloShelf& shelf, int) const noexcept { shelf.coefficients = glideEnd; }

    /** Glides the coefficients from where they are to the new design in equal steps, one after
        each processed frame, so that the last frame of numSamples is the last on the way. */
    void glideTo (const Biquad& newDesign, int numSamples) noexcept
    {
        const auto steps = static_cast<float> (numSamples);
        const auto& now = coefficients;
        glideEnd = newDesign;
        glideStep = { (glideEnd.b0 - now.b0) / steps, (glideEnd.b1 - now.b1) / steps, (glideEnd.b2 - now.b2) / steps,
                      (glideEnd.a1 - now.a1) / steps, (glideEnd.a2 - now.a2) / steps };
    }

    template <typename Value>
    [[gnu::always_inline]] Value step (Value x, Value& s1, Value& s2) noexcept
    {
        const auto out = coefficients.step (x, s1, s2);

        coefficients.b0 += glideStep.b0;
        coefficients.b1 += glideStep.b1;
        coefficients.b2 += glideStep.b2;
        coefficients.a1 += glideStep.a1;
        coefficients.a2 += glideStep.a2;
        return out;
    }

    double sampleRate = 44100.0;
    float frequency = 1000.0f;
    float q = 0.7071f;
    TwoStates states[2];
    Biquad coefficients;
    // Only a Pair's copy glides.
    Biquad glideEnd, glideStep;
};
