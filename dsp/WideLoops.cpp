/*
 * Reports whether the AVX2 loop copies may run: the processor supports AVX2 and FMA, and the
 * switch does not read exactly "baseline".
 */
#include "WideLoops.h"

#include <cstdlib>
#include <cstring>

bool WideLoops::available() noexcept
{
#if AMBREL_HAS_WIDE_LOOPS
    __builtin_cpu_init();
    const auto hasAvx2 = __builtin_cpu_supports ("avx2") && __builtin_cpu_supports ("fma");
    const auto* cap = std::getenv (widestSwitch);
    return hasAvx2 && ! (cap != nullptr && std::strcmp (cap, "baseline") == 0);
#else
    return false;
#endif
}
