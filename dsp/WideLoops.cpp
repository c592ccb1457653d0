#include "WideLoops.h"

#include <cstdlib>

bool WideLoops::available() noexcept
{
    if (std::getenv (baselineSwitch) != nullptr)
        return false;

#if AMBREL_HAS_WIDE_LOOPS
    __builtin_cpu_init();
    return __builtin_cpu_supports ("avx2") && __builtin_cpu_supports ("fma");
#else
    return false;
#endif
}
