/*
 * Builds test inputs of awkward floats plus seeded random values. It then checks a block loop
 * against a precomputed reference by running it on copied slices of the input and comparing each
 * output sample bit for bit, so that signed zeros and NaNs must match exactly.
 */
#include "WideLoopCheck.h"

#include <gtest/gtest.h>

#include <limits>
#include <random>

namespace test_support
{
std::vector<float> awkwardSamples (std::initializer_list<float> turningPoints, float spread)
{
    constexpr auto infinity = std::numeric_limits<float>::infinity();
    std::vector<float> samples { 0.0f,
                                 -0.0f,
                                 1.0e-40f,
                                 -1.0e-40f,
                                 1.0e-20f,
                                 -1.0e-20f,
                                 1.0e6f,
                                 -1.0e6f,
                                 infinity,
                                 -infinity,
                                 std::numeric_limits<float>::quiet_NaN() };
    samples.insert (samples.end(), turningPoints);

    // The fixed seed gives the same random samples, and so the same failures, on every run.
    std::mt19937 random (7);
    std::uniform_real_distribution<float> within (-spread, spread);
    for (int i = 0; i < 4099; ++i)
        samples.push_back (within (random));

    return samples;
}

void expectSameBitsOnSlices (const std::vector<float>& input, const std::vector<float>& expected, const BlockLoop& loop,
                             const char* loopName)
{
    // Offset 3 starts each slice away from the input's start, and the loop is told the offset so
    // it can match the whole input. The last length, input.size() - 3, is the longest slice that
    // still fits from offset 3.
    for (size_t offset : { size_t { 0 }, size_t { 3 } })
        for (size_t length : { size_t { 1 }, size_t { 7 }, size_t { 15 }, input.size() - 3 })
        {
            // The loop works in place, so each slice is a copy and the input stays intact for
            // later slices and for the failure message.
            std::vector<float> block (input.begin() + static_cast<long> (offset),
                                      input.begin() + static_cast<long> (offset + length));
            loop (block.data(), block.size(), offset);

            // ASSERT_TRUE returns from this function at the first mismatch, so a broken loop
            // reports one sample rather than thousands.
            for (size_t i = 0; i < block.size(); ++i)
                ASSERT_TRUE (sameBits (block[i], expected[offset + i]))
                    << loopName << " at " << offset + i << ", input " << input[offset + i] << ": " << block[i]
                    << " instead of " << expected[offset + i];
        }
}
} // namespace test_support
