// Our exp and log10 against the C library's double-precision functions rounded to float, over
// every float they can be handed: at most one unit in the last place apart, and the special
// values exactly as the library has them.

#include "../../dsp/LevelMaths.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

namespace
{
float floatOf (std::uint32_t bits)
{
    float x;
    std::memcpy (&x, &bits, sizeof x);
    return x;
}

std::uint32_t bitsOf (float x)
{
    std::uint32_t bits;
    std::memcpy (&bits, &x, sizeof bits);
    return bits;
}

/** Position on the line of floats, so that neighbours differ by one. */
std::int64_t orderOf (float x)
{
    const auto bits = static_cast<std::int32_t> (bitsOf (x));
    return bits < 0 ? std::int64_t { std::numeric_limits<std::int32_t>::min() } - bits : bits;
}

struct Sweep
{
    std::int64_t largestUlps = 0;
    float worstInput = 0.0f;
    std::vector<float> nanMismatches;
};

/** Every float from first to last bit pattern (one sign), against the reference. */
template <typename Ours, typename Reference>
Sweep sweep (std::uint32_t first, std::uint32_t last, Ours ours, Reference reference)
{
    Sweep result;
    for (auto bits = std::uint64_t { first }; bits <= last; ++bits)
    {
        const auto x = floatOf (static_cast<std::uint32_t> (bits));
        const auto got = ours (x);
        const auto expected = reference (x);

        if (std::isnan (got) || std::isnan (expected))
        {
            if (std::isnan (got) != std::isnan (expected) && result.nanMismatches.size() < 5)
                result.nanMismatches.push_back (x);
            continue;
        }

        const auto ulps = std::abs (orderOf (got) - orderOf (expected));
        if (ulps > result.largestUlps)
        {
            result.largestUlps = ulps;
            result.worstInput = x;
        }
    }
    return result;
}

float referenceExp (float x) { return static_cast<float> (std::exp (static_cast<double> (x))); }
float referenceLog10 (float x) { return static_cast<float> (std::log10 (static_cast<double> (x))); }

constexpr auto infinity = std::numeric_limits<float>::infinity();
constexpr auto largest = std::numeric_limits<float>::max();

void expectWithinOneUlp (const Sweep& result, const char* what)
{
    EXPECT_LE (result.largestUlps, 1) << what << ": worst input " << result.worstInput;
    EXPECT_TRUE (result.nanMismatches.empty()) << what << ": NaN where the library has none, or none where it has one";
    std::printf ("%s: largest difference %lld ulp (at %a)\n", what, static_cast<long long> (result.largestUlps),
                 static_cast<double> (result.worstInput));
}
} // namespace

TEST (LevelMaths, ExpIsWithinOneUlpOfTheLibraryOverEveryFloatWithAFiniteNonZeroResultAndBeyond)
{
    // Below -104 the result is 0 and above 89 infinite, both ways; the sweeps go past both.
    expectWithinOneUlp (sweep (0, bitsOf (100.0f), LevelMaths::exp, referenceExp), "exp, x >= 0");
    expectWithinOneUlp (sweep (0x80000000u, bitsOf (-110.0f), LevelMaths::exp, referenceExp), "exp, x < 0");
}

TEST (LevelMaths, Log10IsWithinOneUlpOfTheLibraryOverEveryPositiveFloat)
{
    expectWithinOneUlp (sweep (1, bitsOf (largest), LevelMaths::log10, referenceLog10), "log10, subnormal and normal");
}

TEST (LevelMaths, SpecialValuesAndExactPowersAreTheLibrarysOwn)
{
    const auto nan = std::numeric_limits<float>::quiet_NaN();
    const auto same = [] (float a, float b) { return std::isnan (b) ? std::isnan (a) : bitsOf (a) == bitsOf (b); };

    const std::pair<float, float> exps[] { { 0.0f, 1.0f },        { -0.0f, 1.0f },        { 1000.0f, infinity },
                                           { -1000.0f, 0.0f },    { infinity, infinity }, { -infinity, 0.0f },
                                           { largest, infinity }, { -largest, 0.0f },     { nan, nan } };

    for (const auto& [x, expected] : exps)
        EXPECT_TRUE (same (LevelMaths::exp (x), expected)) << "exp (" << x << ") = " << LevelMaths::exp (x);

    const std::pair<float, float> logs[] { { 1.0f, 0.0f },         { 10.0f, 1.0f },      { 1000.0f, 3.0f },
                                           { 0.0f, -infinity },    { -0.0f, -infinity }, { -1.0f, nan },
                                           { infinity, infinity }, { -infinity, nan },   { nan, nan } };

    for (const auto& [x, expected] : logs)
        EXPECT_TRUE (same (LevelMaths::log10 (x), expected)) << "log10 (" << x << ") = " << LevelMaths::log10 (x);
}
