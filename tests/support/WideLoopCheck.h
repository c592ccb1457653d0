#pragma once

#include <cstring>
#include <functional>
#include <initializer_list>
#include <vector>

namespace test_support
{
inline bool sameBits (float a, float b) { return std::memcmp (&a, &b, sizeof (float)) == 0; }

/** Inputs for loops that must agree bit for bit: zeros of both signs, denormals, infinities and a
    NaN, the given points where a loop's branches turn, then some thousands of random values
    within plus or minus spread. */
std::vector<float> awkwardSamples (std::initializer_list<float> turningPoints, float spread);

/** A loop over a block in place; offset is where the block starts in the whole input. */
using BlockLoop = std::function<void (float* block, size_t numSamples, size_t offset)>;

/** Runs the loop on slices of the input, short ones that only reach a vector's tail and a long
    one, from two start offsets, and expects each output sample to have the reference's bits. */
void expectSameBitsOnSlices (const std::vector<float>& input, const std::vector<float>& expected, const BlockLoop& loop,
                             const char* loopName);
} // namespace test_support
