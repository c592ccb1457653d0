#pragma once

#include "FloatLanes.h"

/** The BRILLO high shelf: a biquad for two channels in transposed direct form II whose
    coefficients glide from one sub-block's design to the next. */
class BrilloShelf
{
public:
    struct Coefficients
    {
        float b0 = 1.0f, b1 = 0.0f, b2 = 0.0f, a1 = 0.0f, a2 = 0.0f;
    };

    static constexpr float cornerHz = 9000.0f;
    static constexpr float shelfQ = 0.5f;

    /** Sets the corner for the rate, clears the states and designs the coefficients for the
        gain, so that the first sub-block does not glide from a flat shelf. */
    void prepare (double newSampleRate, float gainDb) noexcept;

    /** Clears the states of both channels; the coefficients stay. */
    void clearState() noexcept;

    /** Makes the design for the gain the one the next sub-block starts from, without a glide. */
    void snapTo (float gainDb) noexcept { coefficients = design (gainDb); }

    /** The shelf's coefficients for a gain, in single precision (audio EQ cookbook high shelf). */
    Coefficients design (float gainDb) const noexcept;

    /** The shelf on both channels, stepped together with one vector lane per channel, on a copy
        that a loop keeps in registers; store() writes it back. */
    class Pair;

private:
    double sampleRate = 44100.0;
    float frequency = cornerHz;
    float z1[2] { 0.0f, 0.0f };
    float z2[2] { 0.0f, 0.0f };
    Coefficients coefficients;
};

class BrilloShelf::Pair
{
public:
    explicit Pair (const BrilloShelf& shelf) noexcept :
        current (shelf.coefficients),
        target (shelf.coefficients), z1 { shelf.z1[0], shelf.z1[1], 0.0f, 0.0f }, z2 { shelf.z2[0], shelf.z2[1], 0.0f,
                                                                                       0.0f }
    {
    }

    /** Glides the coefficients from where they are to the new design in equal steps, one after
        each processed frame, so that the last frame of numSamples is the last on the way. */
    void glideTo (const Coefficients& newDesign, int numSamples) noexcept
    {
        const auto steps = static_cast<float> (numSamples);
        target = newDesign;
        step = { (target.b0 - current.b0) / steps, (target.b1 - current.b1) / steps, (target.b2 - current.b2) / steps,
                 (target.a1 - current.a1) / steps, (target.a2 - current.a2) / steps };
    }

    FloatLanes process (FloatLanes x) noexcept
    {
        const auto out = current.b0 * x + z1;
        z1 = current.b1 * x - current.a1 * out + z2;
        z2 = current.b2 * x - current.a2 * out;

        current.b0 += step.b0;
        current.b1 += step.b1;
        current.b2 += step.b2;
        current.a1 += step.a1;
        current.a2 += step.a2;
        return out;
    }

    /** Writes the states of the channels in use back, and the glide's end as the coefficients
        the next sub-block starts from: exactly the new design, whether or not the frames ran. */
    void store (BrilloShelf& shelf, int numChannels) const noexcept
    {
        for (int ch = 0; ch < numChannels && ch < 2; ++ch)
        {
            shelf.z1[ch] = z1[static_cast<unsigned> (ch)];
            shelf.z2[ch] = z2[static_cast<unsigned> (ch)];
        }

        shelf.coefficients = target;
    }

private:
    Coefficients current, target, step { 0.0f, 0.0f, 0.0f, 0.0f, 0.0f };
    FloatLanes z1, z2;
};
