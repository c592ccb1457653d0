#pragma once

#include <cstdint>
#include <cstring>

/** exp and log10 for the level conversions on the audio path, written here so that they give the
    same bits on every processor, with every compiler's copies (baseline or AVX2) and every C
    library. Both work in double precision and round once to float, so each result is within one
    unit in the last place of the exact one. Straight-line arithmetic without calls, so that a
    loop keeps its filter states in registers around them. The polynomials come from
    tools/maths/fit_level_maths.py. Audio code is built without fused multiply-adds, which keeps
    every copy's arithmetic the same. */
namespace LevelMaths
{
namespace detail
{
/** The same bits as a value of another type of the same size. */
template <typename To, typename From>
[[gnu::always_inline]] inline To bitCast (From x) noexcept
{
    static_assert (sizeof (To) == sizeof (From));
    To y;
    std::memcpy (&y, &x, sizeof y);
    return y;
}

// 2^f = 1 + f * (c0 + f * (c1 + ...)) for f in [-1/2, 1/2].
inline constexpr double exp2Terms[] { 0x1.62e430c688ed6p-1, 0x1.ebfbdcf8b4448p-3,  0x1.c6aed61c2ae9cp-5,
                                      0x1.3b2cc34714fe0p-7, 0x1.5f44dc126d910p-10, 0x1.4258d7d68bf40p-13 };

// ln ((1 + s) / (1 - s)) = s * (2 + z * (c0 + z * (c1 + ...))), z = s * s.
inline constexpr double logTerms[] { 0x1.555554fbf070cp-1, 0x1.999a7cb1aad15p-2, 0x1.24386af4270b3p-2,
                                     0x1.e303dffb45b31p-3 };

template <std::size_t size>
[[gnu::always_inline]] inline double horner (const double (&terms)[size], double x) noexcept
{
    auto sum = terms[size - 1];
    for (auto n = size - 1; n > 0; --n)
        sum = terms[n - 1] + x * sum;
    return sum;
}

inline constexpr double log2OfE = 0x1.71547652b82fep+0;
inline constexpr double log10OfE = 0x1.bcb7b1526e50ep-2;
inline constexpr double log10Of2 = 0x1.34413509f79ffp-2;
// Adding it rounds a double below 2^51 in magnitude to a whole number, kept in the low bits.
inline constexpr double roundingShift = 0x1.8p52;

/** log10 of a positive normal float. */
[[gnu::always_inline]] inline double log10OfNormal (std::uint32_t bits) noexcept
{
    // The mantissa is taken into [sqrt 1/2, sqrt 2), where the series converges fastest.
    constexpr std::uint32_t sqrtHalfBits = 0x3f3504f3;
    const auto offset = bits - sqrtHalfBits;
    const auto exponent = static_cast<std::int32_t> (offset) >> 23;
    const auto m = static_cast<double> (bitCast<float> ((offset & 0x007fffffu) + sqrtHalfBits));

    const auto s = (m - 1.0) / (m + 1.0);
    const auto z = s * s;
    const auto lnM = s * (2.0 + z * horner (logTerms, z));
    return static_cast<double> (exponent) * log10Of2 + lnM * log10OfE;
}
} // namespace detail

/** e^x: +inf above about 88.72, 0 below about -103.97, NaN for NaN. */
[[gnu::always_inline]] inline float exp (float x) noexcept
{
    using namespace detail;

    // Beyond +-160 octaves the result is 0 or infinite as a float either way; a NaN passes the
    // comparisons and comes out as a NaN.
    auto y = static_cast<double> (x) * log2OfE;
    y = y < -160.0 ? -160.0 : y;
    y = y > 160.0 ? 160.0 : y;

    const auto shifted = y + roundingShift;
    const auto f = y - (shifted - roundingShift);
    // The whole number sits in the low bits of the shifted value; moved into the exponent field
    // with the bias added, it makes 2^k.
    const auto scale = bitCast<double> ((bitCast<std::uint64_t> (shifted) << 52) + (std::uint64_t { 1023 } << 52));

    return static_cast<float> ((1.0 + f * horner (exp2Terms, f)) * scale);
}

/** log10 (x): -inf for zero, NaN below zero and for NaN, +inf for +inf. */
[[gnu::always_inline]] inline float log10 (float x) noexcept
{
    using namespace detail;

    const auto bits = bitCast<std::uint32_t> (x);
    constexpr std::uint32_t smallestNormal = 0x00800000, infinity = 0x7f800000;

    if (__builtin_expect (bits - smallestNormal < infinity - smallestNormal, 1))
        return static_cast<float> (log10OfNormal (bits));

    if (x > 0.0f && bits < smallestNormal)
    {
        // A subnormal, scaled by 2^32 into the normal range.
        constexpr double log10Of2To32 = 32.0 * log10Of2;
        return static_cast<float> (log10OfNormal (bitCast<std::uint32_t> (x * 0x1p32f)) - log10Of2To32);
    }

    if (x == 0.0f)
        return -bitCast<float> (infinity);

    return x > 0.0f ? x : bitCast<float> (std::uint32_t { 0x7fc00000 });
}
} // namespace LevelMaths
