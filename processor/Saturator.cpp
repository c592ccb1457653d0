#include "Saturator.h"

namespace Saturator
{
namespace
{
// One loop, compiled once for the baseline and once for AVX2. Without fused multiply-adds
// (AVX2 alone brings none), every lane does exactly the arithmetic of shape(), so the two
// agree bit for bit.
[[gnu::always_inline]] inline void shapeLoop (float* samples, size_t numSamples) noexcept
{
    for (size_t i = 0; i < numSamples; ++i)
        samples[i] = shape (samples[i]);
}

using BlockFunction = void (*) (float*, size_t) noexcept;

// Chosen when the library loads, so that the audio thread never waits on a first-use guard.
const BlockFunction chosenLoop = hasWideLoop() ? shapeBlockWide : shapeBlockBaseline;
} // namespace

void shapeBlockBaseline (float* samples, size_t numSamples) noexcept { shapeLoop (samples, numSamples); }

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
bool hasWideLoop() noexcept
{
    __builtin_cpu_init();
    return __builtin_cpu_supports ("avx2");
}

__attribute__ ((target ("avx2"))) void shapeBlockWide (float* samples, size_t numSamples) noexcept
{
    shapeLoop (samples, numSamples);
}
#else
bool hasWideLoop() noexcept { return false; }

void shapeBlockWide (float* samples, size_t numSamples) noexcept { shapeLoop (samples, numSamples); }
#endif

void shapeBlock (float* samples, size_t numSamples) noexcept { chosenLoop (samples, numSamples); }
} // namespace Saturator
