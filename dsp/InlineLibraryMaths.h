#pragma once

#include "LibraryMaths.h"
#include "WideLoops.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#if AMBREL_HAS_WIDE_LOOPS

/** glibc's expf and log10f for the AVX2 and AVX-512 copies of the hot loops: its own tables,
    polynomials and operations (Arm's optimized-routines), with the multiply-adds that its FMA
    build fuses, which is the build glibc itself picks on every processor that runs those copies.
    So each returns exactly what the call returns, without a call: a call in a loop makes the
    compiler spill every filter state it keeps in registers. Inputs off the common path (zero,
    negative, subnormal, huge, infinite, NaN) still go to the library, which handles them its own
    way. */
struct InlineLibraryMaths
{
    __attribute__ ((always_inline)) static float exp (float x) noexcept
    {
        // |x| >= 88, infinities and NaNs.
        if (__builtin_expect (((bitsOf (x) >> 20) & 0x7ff) >= 0x42b, 0))
            return LibraryMaths::exp (x);

        constexpr double invLn2N = 0x1.71547652b82fep+5, shift = 0x1.8p+52;
        constexpr double c0 = 0x1.c6af84b912394p-20, c1 = 0x1.ebfce50fac4f3p-13, c2 = 0x1.62e42ff0c52d6p-6;

        const double xd = x;
        const auto shifted = fused (invLn2N, xd, shift);
        const auto ki = bitsOf (shifted);
        const auto kd = shifted - shift;
        const auto r = fused (invLn2N, xd, -kd);
        const auto scale = doubleOf (exp2Table[ki % 32] + (ki << 47));
        const auto z = fused (r, c0, c1);
        const auto r2 = r * r;
        const auto y = fused (z, r2, fused (r, c2, 1.0));
        return static_cast<float> (y * scale);
    }

    __attribute__ ((always_inline)) static float log10 (float x) noexcept
    {
        constexpr std::int32_t smallestNormal = 0x00800000, infinity = 0x7f800000;
        auto hx = static_cast<std::int32_t> (bitsOf (x));

        if (__builtin_expect (hx < smallestNormal || hx >= infinity, 0))
            return LibraryMaths::log10 (x);

        // The exponent apart, the mantissa scaled into [1, 2), or [0.5, 1) below 1.
        const auto k = (hx >> 23) - 127;
        const auto belowOne = static_cast<std::int32_t> (static_cast<std::uint32_t> (k) >> 31);
        hx = (hx & 0x007fffff) | ((0x7f - belowOne) << 23);
        const auto y = static_cast<float> (k + belowOne);

        constexpr float ivln10 = 0x1.bcb7b2p-2f, log10Of2Hi = 0x1.344100p-2f, log10Of2Lo = 0x1.a84fb6p-21f;
        const auto z = y * log10Of2Lo + ivln10 * logOfNormal (floatOf (static_cast<std::uint32_t> (hx)));
        return z + y * log10Of2Hi;
    }

private:
    /** logf for a positive normal float. */
    __attribute__ ((always_inline)) static float logOfNormal (float x) noexcept
    {
        constexpr double ln2 = 0x1.62e42fefa39efp-1;
        constexpr double a0 = -0x1.00ea348b88334p-2, a1 = 0x1.5575b0be00b6ap-2, a2 = -0x1.ffffef20a4123p-2;

        const auto ix = bitsOf (x);
        const auto tmp = ix - 0x3f330000u;
        const auto& entry = logTable[(tmp >> 19) % 16];
        const auto k = static_cast<std::int32_t> (tmp) >> 23;
        const double z = floatOf (ix - (tmp & 0xff800000u));

        const auto r = fused (z, entry.invc, -1.0);
        const auto y0 = fused (static_cast<double> (k), ln2, entry.logc);
        const auto r2 = r * r;
        const auto y = fused (r2, a0, fused (r, a1, a2));
        return static_cast<float> (fused (r2, y, r + y0));
    }

    /** a * b + c rounded once: one instruction in the FMA copies the callers are inlined into. */
    __attribute__ ((always_inline)) static double fused (double a, double b, double c) noexcept
    {
        return std::fma (a, b, c);
    }

    static std::uint32_t bitsOf (float x) noexcept
    {
        std::uint32_t bits;
        std::memcpy (&bits, &x, sizeof bits);
        return bits;
    }

    static std::uint64_t bitsOf (double x) noexcept
    {
        std::uint64_t bits;
        std::memcpy (&bits, &x, sizeof bits);
        return bits;
    }

    static float floatOf (std::uint32_t bits) noexcept
    {
        float x;
        std::memcpy (&x, &bits, sizeof x);
        return x;
    }

    static double doubleOf (std::uint64_t bits) noexcept
    {
        double x;
        std::memcpy (&x, &bits, sizeof x);
        return x;
    }

    /** 2^(i/32), as bits with the exponent's low bits cleared for the added integer part. */
    static constexpr std::uint64_t exp2Table[32] = {
        0x3ff0000000000000, 0x3fefd9b0d3158574, 0x3fefb5586cf9890f, 0x3fef9301d0125b51, 0x3fef72b83c7d517b,
        0x3fef54873168b9aa, 0x3fef387a6e756238, 0x3fef1e9df51fdee1, 0x3fef06fe0a31b715, 0x3feef1a7373aa9cb,
        0x3feedea64c123422, 0x3feece086061892d, 0x3feebfdad5362a27, 0x3feeb42b569d4f82, 0x3feeab07dd485429,
        0x3feea47eb03a5585, 0x3feea09e667f3bcd, 0x3fee9f75e8ec5f74, 0x3feea11473eb0187, 0x3feea589994cce13,
        0x3feeace5422aa0db, 0x3feeb737b0cdc5e5, 0x3feec49182a3f090, 0x3feed503b23e255d, 0x3feee89f995ad3ad,
        0x3feeff76f2fb5e47, 0x3fef199bdd85529c, 0x3fef3720dcef9069, 0x3fef5818dcfba487, 0x3fef7c97337b9b5f,
        0x3fefa4afa2a490da, 0x3fefd0765b6e4540,
    };

    /** 1/c and log (c) for the sixteen subintervals around 1. */
    struct LogTableEntry
    {
        double invc, logc;
    };

    static constexpr LogTableEntry logTable[16] = {
        { 0x1.661ec79f8f3bep+0, -0x1.57bf7808caadep-2 }, { 0x1.571ed4aaf883dp+0, -0x1.2bef0a7c06ddbp-2 },
        { 0x1.49539f0f010b0p+0, -0x1.01eae7f513a67p-2 }, { 0x1.3c995b0b80385p+0, -0x1.b31d8a68224e9p-3 },
        { 0x1.30d190c8864a5p+0, -0x1.6574f0ac07758p-3 }, { 0x1.25e227b0b8ea0p+0, -0x1.1aa2bc79c8100p-3 },
        { 0x1.1bb4a4a1a343fp+0, -0x1.a4e76ce8c0e5ep-4 }, { 0x1.12358f08ae5bap+0, -0x1.1973c5a611cccp-4 },
        { 0x1.0953f419900a7p+0, -0x1.252f438e10c1ep-5 }, { 0x1.0p+0, 0x0.0p+0 },
        { 0x1.e608cfd9a47acp-1, 0x1.aa5aa5df25984p-5 },  { 0x1.ca4b31f026aa0p-1, 0x1.c5e53aa362eb4p-4 },
        { 0x1.b2036576afce6p-1, 0x1.526e57720db08p-3 },  { 0x1.9c2d163a1aa2dp-1, 0x1.bc2860d224770p-3 },
        { 0x1.886e6037841edp-1, 0x1.1058bc8a07ee1p-2 },  { 0x1.767dcf5534862p-1, 0x1.4043057b6ee09p-2 },
    };
};
#else
/** Without the AVX2 copies there is nothing to inline for. */
using InlineLibraryMaths = LibraryMaths;
#endif
