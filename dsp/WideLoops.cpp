#include "WideLoops.h"

#include <cstdlib>
#include <cstring>

WideLoops::Copy WideLoops::widest() noexcept
{
#if AMBREL_HAS_WIDE_LOOPS
    __builtin_cpu_init();
    const auto hasAvx2 = __builtin_cpu_supports ("avx2") && __builtin_cpu_supports ("fma");
    const auto hasAvx512 = hasAvx2 && __builtin_cpu_supports ("avx512f") && __builtin_cpu_supports ("avx512vl")
                           && __builtin_cpu_supports ("avx512dq") && __builtin_cpu_supports ("avx512bw");

    const auto* cap = std::getenv (widestSwitch);
    const auto capped = [cap] (const char* name) { return cap != nullptr && std::strcmp (cap, name) == 0; };

    if (capped ("baseline") || ! hasAvx2)
        return Copy::baseline;

    if (capped ("avx2") || ! hasAvx512)
        return Copy::avx2;

    return Copy::avx512;
#else
    return Copy::baseline;
#endif
}
