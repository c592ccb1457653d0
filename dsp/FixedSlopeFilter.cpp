#include "FixedSlopeFilter.h"

#include <algorithm>
#include <cmath>

namespace
{
using Coefficients = juce::dsp::IIR::Coefficients<float>;

constexpr float pi = 3.1415927f;

// Butterworth sections at the cutoff's prewarped K = tan (pi fc / fs).
Coefficients::Ptr makeFirstOrder (FixedSlopeFilter::Kind kind, float k)
{
    if (kind == FixedSlopeFilter::Kind::LowPass)
        return new Coefficients (k, k, k + 1.0f, k - 1.0f);

    return new Coefficients (1.0f, -1.0f, k + 1.0f, k - 1.0f);
}

Coefficients::Ptr makeBiquad (FixedSlopeFilter::Kind kind, float k, float q)
{
    const auto n = kind == FixedSlopeFilter::Kind::LowPass ? 1.0f / k : k;
    const auto c1 = 1.0f / (1.0f + n / q + n * n);
    const auto a2 = c1 * (1.0f - n / q + n * n);

    if (kind == FixedSlopeFilter::Kind::LowPass)
        return new Coefficients (c1, 2.0f * c1, c1, 1.0f, 2.0f * c1 * (1.0f - n * n), a2);

    return new Coefficients (c1, -2.0f * c1, c1, 1.0f, 2.0f * c1 * (n * n - 1.0f), a2);
}

void install (juce::dsp::IIR::Filter<float> (&section)[FixedSlopeFilter::maxChannels],
              const Coefficients::Ptr& coefficients)
{
    for (auto& channelFilter : section)
        channelFilter.coefficients = coefficients;
}
} // namespace

void FixedSlopeFilter::prepare (double sampleRate, Kind newKind, float cutoffHz, int newOrder)
{
    kind = newKind;
    order = newOrder;

    const auto fs = static_cast<float> (sampleRate);
    const auto fc = std::min (maxCutoffRatio * fs, cutoffHz);
    const auto k = std::tan (fc * pi / fs);

    switch (order)
    {
        case 1:
            install (firstOrder, makeFirstOrder (kind, k));
            break;
        case 2:
            install (firstBiquad, makeBiquad (kind, k, 0.7071f));
            break;
        case 3:
            install (firstOrder, makeFirstOrder (kind, k));
            install (firstBiquad, makeBiquad (kind, k, 1.0f));
            break;
        default:
            install (firstBiquad, makeBiquad (kind, k, 0.541196f));
            install (secondBiquad, makeBiquad (kind, k, 1.306563f));
            break;
    }

    // Sizes every section's state for its new coefficient order, so that processing never reallocates.
    reset();
}

void FixedSlopeFilter::reset() noexcept
{
    for (auto* section : { firstOrder, firstBiquad, secondBiquad })
        for (int ch = 0; ch < maxChannels; ++ch)
            section[ch].reset();
}
