/*
 * Prepares and designs the two-channel high shelf. prepare fixes the corner and Q for the sample
 * rate, zeroes both channels' delay state, and stores a first design for the gain. design turns
 * the current frequency, Q and rate into biquad coefficients normalised by a0.
 */
#include "BrilloShelf.h"

#include <algorithm>
#include <iterator>
#include <cmath>

void BrilloShelf::prepare (double newSampleRate, float gainDb) noexcept
{
    sampleRate = newSampleRate;
    // Keeps the corner below 45% of the sample rate so that omega stays under the Nyquist angle.
    // At 16 kHz the corner becomes 7200 Hz instead of 9000.
    frequency = std::min (0.45f * static_cast<float> (sampleRate), cornerHz);
    q = shelfQ;
    clearState();
    coefficients = design (gainDb);
}

void BrilloShelf::clearState() noexcept
{
    std::fill (std::begin (z1), std::end (z1), 0.0f);
    std::fill (std::begin (z2), std::end (z2), 0.0f);
}

BrilloShelf::Coefficients BrilloShelf::design (float gainDb) const noexcept
{
    constexpr auto twoPi = 6.2831855f;

    const auto linearGain = std::pow (10.0f, gainDb / 20.0f);
    // a is the square root of the linear gain; the floor keeps it positive for very low gains.
    const auto a = std::sqrt (std::max (1.0e-15f, linearGain));
    // The 2 Hz floor keeps omega, and with it the sine in beta, above zero.
    const auto omega = twoPi * std::max (2.0f, frequency) / static_cast<float> (sampleRate);
    const auto cosOmega = std::cos (omega);
    const auto beta = std::sqrt (a) * std::sin (omega) / q;

    const auto b0 = a * ((a + 1.0f) + (a - 1.0f) * cosOmega + beta);
    const auto b1 = -2.0f * a * ((a - 1.0f) + (a + 1.0f) * cosOmega);
    const auto b2 = a * ((a + 1.0f) + (a - 1.0f) * cosOmega - beta);
    const auto a0 = (a + 1.0f) - (a - 1.0f) * cosOmega + beta;
    const auto a1 = 2.0f * ((a - 1.0f) - (a + 1.0f) * cosOmega);
    const auto a2 = (a + 1.0f) - (a - 1.0f) * cosOmega - beta;

    // Dividing every term by a0 lets the filter run as if a0 were 1.
    return { b0 / a0, b1 / a0, b2 / a0, a1 / a0, a2 / a0 };
}
