// The inline copies of expf and log10f must return exactly what the C library returns, for every
// input the loops can hand them, the library's own edge cases included.

#include "../../dsp/InlineLibraryMaths.h"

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

AMBREL_WIDE_LOOP float inlineExp (float x) noexcept { return InlineLibraryMaths::exp (x); }
AMBREL_WIDE_LOOP float inlineLog10 (float x) noexcept { return InlineLibraryMaths::log10 (x); }

/** Bit patterns of one sign, ascending: every stride-th from first to last, then the extras. */
struct Inputs
{
    std::uint32_t first, last, stride;
    std::vector<float> extras;

    template <typename Visit>
    void forEach (Visit visit) const
    {
        for (auto bits = first; bits <= last && bits >= first; bits += stride)
            visit (floatOf (bits));
        for (const auto x : extras)
            visit (x);
    }
};

/** The first inputs whose results differ from the library's in their bits (a NaN matches any NaN). */
template <typename Inline, typename Library>
std::vector<float> mismatches (const Inputs& xs, Inline inlineCopy, Library library)
{
    std::vector<float> wrong;
    xs.forEach (
        [&] (float x)
        {
            const auto expected = library (x);
            const auto got = inlineCopy (x);
            const auto same = std::isnan (expected) ? std::isnan (got) : bitsOf (got) == bitsOf (expected);
            if (! same && wrong.size() < 5)
                wrong.push_back (x);
        });
    return wrong;
}

constexpr auto infinity = std::numeric_limits<float>::infinity();
constexpr auto notANumber = std::numeric_limits<float>::quiet_NaN();
constexpr auto smallestSubnormal = std::numeric_limits<float>::denorm_min();
constexpr auto largest = std::numeric_limits<float>::max();

// A stride that is odd and not a power of two reaches every mantissa pattern's neighbourhood.
constexpr std::uint32_t stride = 97;

struct InlineLibraryMathsTest : ::testing::Test
{
    void SetUp() override
    {
        if (! WideLoops::available())
            GTEST_SKIP() << "this processor does not run the AVX2 copies";
    }
};
} // namespace

TEST_F (InlineLibraryMathsTest, ExpMatchesTheLibraryBitForBit)
{
    // Both signs up to the library's |x| >= 88 branch and a little past it. Over that whole range,
    // every float checked, only the reduction's multiply-subtract changes a result when it is left
    // unfused, and only at a few inputs such as the last two extras.
    const Inputs positive { 0,
                            bitsOf (100.0f),
                            stride,
                            { 0.0f, -0.0f, 88.0f, -88.0f, 88.72284f, -87.33655f, -103.9721f, -104.0f, infinity,
                              -infinity, notANumber, largest, -largest, smallestSubnormal, floatOf (0x4202422f),
                              floatOf (0xc27c65d9) } };
    const Inputs negative { 0x80000000u, bitsOf (-100.0f), stride, {} };

    const auto library = [] (float x) { return LibraryMaths::exp (x); };
    EXPECT_EQ (mismatches (positive, inlineExp, library), std::vector<float> {});
    EXPECT_EQ (mismatches (negative, inlineExp, library), std::vector<float> {});
}

TEST_F (InlineLibraryMathsTest, Log10MatchesTheLibraryBitForBit)
{
    // Every positive float, subnormals and 1.0 included, and what is not a positive number.
    const Inputs xs { 1,
                      bitsOf (largest),
                      stride,
                      { 1.0f, 0.5f, 2.0f, 0.0f, -0.0f, -1.0f, smallestSubnormal, std::numeric_limits<float>::min(),
                        largest, infinity, -infinity, notANumber } };

    const auto library = [] (float x) { return LibraryMaths::log10 (x); };
    EXPECT_EQ (mismatches (xs, inlineLog10, library), std::vector<float> {});
}
