/*
 * Checks LinearRamp over several parameterised lines. Step 0 and the last step must hit the ends
 * exactly, and every step between must lie within a relative 1e-6 of the line computed in double.
 */
#include "../../dsp/LinearRamp.h"

#include <gtest/gtest.h>

namespace
{
struct RampCase
{
    float from, to;
    int numSteps;
};

void PrintTo (const RampCase& c, std::ostream* os) { *os << c.from << " to " << c.to << " in " << c.numSteps; }

class LinearRampPoints : public testing::TestWithParam<RampCase>
{
};
} // namespace

// 1 to 0.1 in ten steps is a line whose plain tenth step misses its end in float (0.10000002).
TEST_P (LinearRampPoints, StartsAtTheStartEndsExactlyAtTheEndAndStaysOnTheLine)
{
    const auto& c = GetParam();
    const LinearRamp ramp (c.from, c.to, c.numSteps);

    // Both ends are compared with ==, not with a tolerance.
    EXPECT_EQ (ramp.at (0), c.from);
    EXPECT_EQ (ramp.at (c.numSteps), c.to);

    for (int k = 1; k < c.numSteps; ++k)
    {
        // The exact point, computed in double so that float rounding in the reference does not
        // hide an error.
        const auto exact = c.from + (static_cast<double> (c.to) - c.from) * k / c.numSteps;
        // The tolerance is 1e-6 times |exact|, but never below an absolute 1e-6 when |exact| < 1.
        ASSERT_NEAR (ramp.at (k), exact, 1.0e-6 * std::max (1.0, std::abs (exact))) << "step " << k;
    }
}

// The last case, 2 to 2, is a flat line, so every step must stay at 2.
INSTANTIATE_TEST_SUITE_P (Lines, LinearRampPoints,
                          testing::Values (RampCase { 1.0f, 0.1f, 10 }, RampCase { 0.0f, 1.0f, 3 },
                                           RampCase { 6.0f, -6.0f, 480 }, RampCase { -3.0f, 2.5f, 7 },
                                           RampCase { 0.3f, -12.0f, 441 }, RampCase { 2.0f, 2.0f, 64 }));
