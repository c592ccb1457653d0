#pragma once

#include <juce_dsp/juce_dsp.h>

/** The always-on asymmetric soft saturator, applied at four times the sample rate. */
namespace Saturator
{
/** JUCE's fast tanh, which holds only within about +-5, on its input clamped to +-4.97. Two plain
    selects rather than a nested one: the compiler can vectorise them, and a NaN stays NaN. */
inline float clampedTanh (float x) noexcept
{
    auto limited = x > 4.97f ? 4.97f : x;
    limited = limited < -4.97f ? -4.97f : limited;
    return juce::dsp::FastMathApproximations::tanh (limited);
}

/** The gain of negative half-waves against positive ones: the asymmetry. */
inline constexpr float negativeGain = 1.3f;

/** The weight of the second-order term: even harmonics, and an offset that the DC blocker removes. */
inline constexpr float secondOrderAmount = 0.15f;

/** Where x + secondOrderAmount * x * x turns back (-1 / (2 * secondOrderAmount)): deeper inputs
    are held there, so that the curve never folds over. */
inline constexpr float negativeLimit = -3.3333f;

/** Negative half-waves get negativeGain times the gain of positive ones, plus a second-order
    term. Written so that a NaN stays NaN: the safety check downstream must see it. */
inline float shape (float x) noexcept
{
    // Choosing the factor rather than the product keeps the loop branch-free, so it vectorises.
    const auto x1 = x * (x > 0.0f ? 1.0f : negativeGain);
    const auto x2 = x1 < negativeLimit ? negativeLimit : x1;
    return clampedTanh (x2 + secondOrderAmount * x2 * x2);
}

/** Shapes a block in place, every sample exactly as shape() gives it, on the widest vectors this
    processor has. */
void shapeBlock (float* samples, size_t numSamples) noexcept;

/** The loops behind shapeBlock, for holding them against each other: the baseline one, and the
    AVX2 one, which runs only where WideLoops::available(). */
void shapeBlockBaseline (float* samples, size_t numSamples) noexcept;
void shapeBlockWide (float* samples, size_t numSamples) noexcept;
} // namespace Saturator
