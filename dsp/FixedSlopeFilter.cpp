/*
 * Designs the Butterworth sections of a fixed-slope high- or low-pass. prepare clamps the cutoff,
 * prewarps it to K and builds first-order and biquad designs with JUCE's coefficient class. It
 * copies each design into a Section as five coefficients and clears every section, including those
 * its order skips, which keep their old coefficients.
 */
#include "FixedSlopeFilter.h"

#include <algorithm>
#include <cmath>

namespace
{
using Coefficients = juce::dsp::IIR::Coefficients<float>;

// Butterworth sections at the cutoff's prewarped K = tan (pi fc / fs).
Coefficients::Ptr makeFirstOrder (FixedSlopeFilter::Kind kind, float k)
{
    if (kind == FixedSlopeFilter::Kind::LowPass)
        return new Coefficients (k, k, k + 1.0f, k - 1.0f);

    return new Coefficients (1.0f, -1.0f, k + 1.0f, k - 1.0f);
}

Coefficients::Ptr makeBiquad (FixedSlopeFilter::Kind kind, float k, float q)
{
    // c1 is the reciprocal of the section's a0, so each coefficient comes out normalised; the two
    // kinds differ only in n and in the signs of b1 and a1.
    const auto n = kind == FixedSlopeFilter::Kind::LowPass ? 1.0f / k : k;
    const auto c1 = 1.0f / (1.0f + n / q + n * n);
    const auto a2 = c1 * (1.0f - n / q + n * n);

    if (kind == FixedSlopeFilter::Kind::LowPass)
        return new Coefficients (c1, 2.0f * c1, c1, 1.0f, 2.0f * c1 * (1.0f - n * n), a2);

    return new Coefficients (c1, -2.0f * c1, c1, 1.0f, 2.0f * c1 * (n * n - 1.0f), a2);
}

} // namespace

void FixedSlopeFilter::Section::install (const Coefficients& design) noexcept
{
    // JUCE keeps a0 out: b0, b1, a1 for a first-order set, b0, b1, b2, a1, a2 for a biquad.
    const auto* c = design.getRawCoefficients();

    // A first-order design has only b0, b1 and a1, so b2 and a2 are zero.
    if (design.getFilterOrder() == 1)
        coefficients = { c[0], c[1], 0.0f, c[2], 0.0f };
    else
        coefficients = { c[0], c[1], c[2], c[3], c[4] };
}

void FixedSlopeFilter::Section::reset() noexcept
{
    s1 = FloatLanes {};
    s2 = FloatLanes {};
}

void FixedSlopeFilter::prepare (const juce::dsp::ProcessSpec& spec, const Settings& settings)
{
    const auto [kind, cutoffHz, newOrder] = settings;
    order = newOrder;

    const auto fs = static_cast<float> (spec.sampleRate);
    // At 48 kHz the ceiling is 21600 Hz, so a 30000 Hz setting is designed at 21600 Hz, keeping
    // the tangent well short of its pole at half the rate.
    const auto fc = std::min (maxCutoffRatio * fs, cutoffHz);
    const auto k = std::tan (fc * juce::MathConstants<float>::pi / fs);

    switch (order)
    {
        case 1:
            firstOrder.install (*makeFirstOrder (kind, k));
            break;
        case 2:
            firstBiquad.install (*makeBiquad (kind, k, 0.7071f));
            break;
        case 3:
            firstOrder.install (*makeFirstOrder (kind, k));
            firstBiquad.install (*makeBiquad (kind, k, 1.0f));
            break;
        default:
            firstBiquad.install (*makeBiquad (kind, k, 0.541196f));
            secondBiquad.install (*makeBiquad (kind, k, 1.306563f));
            break;
    }

    reset();
}

void FixedSlopeFilter::reset() noexcept
{
    for (auto* section : { &firstOrder, &firstBiquad, &secondBiquad })
        section->reset();
}
