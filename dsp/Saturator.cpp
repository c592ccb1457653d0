/*
 * shapeBlock has two builds of the same loop, a baseline one and one under AMBREL_WIDE_LOOP, and
 * WideLoops::choose picks between them once, at static initialisation.
 */
#include "Saturator.h"

#include "WideLoops.h"

namespace Saturator
{
namespace
{
[[gnu::always_inline]] inline void shapeLoop (float* samples, size_t numSamples) noexcept
{
    for (size_t i = 0; i < numSamples; ++i)
        samples[i] = shape (samples[i]);
}

const auto chosenLoop = WideLoops::choose (shapeBlockBaseline, shapeBlockWide);
} // namespace

void shapeBlockBaseline (float* samples, size_t numSamples) noexcept { shapeLoop (samples, numSamples); }

AMBREL_WIDE_LOOP void shapeBlockWide (float* samples, size_t numSamples) noexcept { shapeLoop (samples, numSamples); }

void shapeBlock (float* samples, size_t numSamples) noexcept { chosenLoop (samples, numSamples); }
} // namespace Saturator
