#pragma once

/** The trapezoidal (topology-preserving) state-variable filter: one step gives the high-pass,
    band-pass and low-pass outputs of a frame and moves the two integrator states on. The units
    built on it differ in how they design g and R and in how they mix the outputs. Value is a
    float, or FloatLanes for two channels at once; Coefficient is a float, or FloatLanes for
    filters of different designs side by side in the lanes of one register. */
template <typename Coefficient>
struct StateVariableCoreOf
{
    template <typename Value>
    struct Outputs
    {
        Value highPass, bandPass, lowPass;
    };

    /** The prewarped frequency tan (pi f / fs). */
    Coefficient g {};
    /** g plus the damping 2R (1 / Q), which the high-pass output takes from the first state. */
    Coefficient gPlusTwoR {};
    /** 1 / (1 + 2R g + g^2). */
    Coefficient h = Coefficient {} + 1.0f;

    template <typename Value>
    [[gnu::always_inline]] Outputs<Value> step (Value x, Value& s1, Value& s2) const noexcept
    {
        const auto highPass = (x - gPlusTwoR * s1 - s2) * h;
        const auto bandPass = g * highPass + s1;
        const auto lowPass = g * bandPass + s2;
        s1 = g * highPass + bandPass;
        s2 = g * bandPass + lowPass;
        return { highPass, bandPass, lowPass };
    }
};

using StateVariableCore = StateVariableCoreOf<float>;
