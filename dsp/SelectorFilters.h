#pragma once

#include "FixedSlopeFilter.h"

/** The fixed filters behind the HPF and LPF selectors, indexed by choice, with the choice texts
    that name them. */
namespace SelectorFilters
{
struct Row
{
    const char* choiceText;
    FixedSlopeFilter::Kind kind;
    float cutoffHz;
    int order;
};

inline constexpr Row highPass[3] { { "125 Hz (6 dB/oct)", FixedSlopeFilter::Kind::HighPass, 125.0f, 1 },
                                   { "80 Hz (18 dB/oct)", FixedSlopeFilter::Kind::HighPass, 80.0f, 3 },
                                   { "50 Hz (18 dB/oct)", FixedSlopeFilter::Kind::HighPass, 50.0f, 3 } };

inline constexpr Row lowPass[3] { { "8 kHz (12 dB/oct)", FixedSlopeFilter::Kind::LowPass, 8000.0f, 2 },
                                  { "12 kHz (18 dB/oct)", FixedSlopeFilter::Kind::LowPass, 12000.0f, 3 },
                                  { "16 kHz (18 dB/oct)", FixedSlopeFilter::Kind::LowPass, 16000.0f, 3 } };
} // namespace SelectorFilters
