#pragma once

#include "../dsp/FixedSlopeFilter.h"

/** The fixed filters behind the HPF and LPF selectors, indexed by choice. */
namespace SelectorFilters
{
struct Row
{
    FixedSlopeFilter::Kind kind;
    float cutoffHz;
    int order;
};

inline constexpr Row highPass[3] { { FixedSlopeFilter::Kind::HighPass, 125.0f, 1 },
                                   { FixedSlopeFilter::Kind::HighPass, 80.0f, 3 },
                                   { FixedSlopeFilter::Kind::HighPass, 50.0f, 3 } };

inline constexpr Row lowPass[3] { { FixedSlopeFilter::Kind::LowPass, 8000.0f, 2 },
                                  { FixedSlopeFilter::Kind::LowPass, 12000.0f, 3 },
                                  { FixedSlopeFilter::Kind::LowPass, 16000.0f, 3 } };
} // namespace SelectorFilters
