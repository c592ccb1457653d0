#pragma once

/** The BRILLO high shelf: a biquad for two channels in transposed direct form II whose
    coefficients glide from one sub-block's design to the next. */
struct BrilloShelf
{
    struct Coefficients
    {
        float b0 = 1.0f, b1 = 0.0f, b2 = 0.0f, a1 = 0.0f, a2 = 0.0f;
    };

    static constexpr float cornerHz = 9000.0f;
    static constexpr float shelfQ = 0.5f;

    double sampleRate = 44100.0;
    float frequency = cornerHz;
    float q = shelfQ;
    float z1[2] { 0.0f, 0.0f };
    float z2[2] { 0.0f, 0.0f };
    Coefficients coefficients;

    void prepare (double newSampleRate, float gainDb) noexcept;
    void clearState() noexcept;

    /** The shelf's coefficients for a gain, in single precision (audio EQ cookbook high shelf). */
    Coefficients design (float gainDb) const noexcept;
};
