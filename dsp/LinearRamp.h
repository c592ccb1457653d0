#pragma once

/** A straight line from one value to another in equal steps, each point worked out from the start
    rather than added up, so that no rounding error piles up along the way; the last point is
    exactly the end value. */
class LinearRamp
{
public:
    LinearRamp (float from, float to, int numSteps) noexcept :
        start (from), end (to), increment ((to - from) / static_cast<float> (numSteps)), lastStep (numSteps)
    {
    }

    /** The value after `step` of the steps: the start at 0, the end at numSteps. */
    float at (int step) const noexcept { return step == lastStep ? end : before (step); }

    /** Whether it goes anywhere: false from a value to the same value. */
    bool moves() const noexcept { return ! (start == end); }

    /** at (step) for a step short of the end, without the end's test: for loops that stop there. */
    float before (int step) const noexcept { return start + static_cast<float> (step) * increment; }

private:
    float start, end, increment;
    int lastStep;
};
