#include "WideLoops.h"

#include <cstdlib>

bool WideLoops::available() noexcept
{
    if (std::getenv (baselineSwitch) != nullptr)
        return false;

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
    __builtin_cpu_init();
    return __builtin_cpu_supports ("avx2");
#else
    return false;
#endif
}
