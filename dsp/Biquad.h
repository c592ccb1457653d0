#pragma once

/** A first-order or second-order section in transposed direct form II, with a0 normalised out.
    Value is a float, or FloatLanes for two channels at once. */
struct Biquad
{
    float b0 = 1.0f, b1 = 0.0f, b2 = 0.0f, a1 = 0.0f, a2 = 0.0f;

    template <typename Value>
    [[gnu::always_inline]] Value step (Value x, Value& s1, Value& s2) const noexcept
    {
        const auto y = b0 * x + s1;
        s1 = b1 * x - a1 * y + s2;
        s2 = b2 * x - a2 * y;
        return y;
    }

    /** The first-order section: b2 and a2 play no part, and there is one state. */
    template <typename Value>
    [[gnu::always_inline]] Value stepFirstOrder (Value x, Value& s1) const noexcept
    {
        const auto y = b0 * x + s1;
        s1 = b1 * x - a1 * y;
        return y;
    }
};
