#pragma once

#include <cmath>

/** The C library's expf and log10f. The loops that convert levels on every sample take their
    maths as a type, so that their AVX2 and AVX-512 copies can take InlineLibraryMaths, the same
    arithmetic without the calls. */
struct LibraryMaths
{
    static float exp (float x) noexcept { return std::exp (x); }
    static float log10 (float x) noexcept { return std::log10 (x); }
};
