#pragma once

#include <cstddef>
#include <vector>

namespace test_support
{
/** Largest |y[n] - 2 y[n-1] + y[n-2]| from sample `from` on: the waveform's own curvature. */
float largestSecondDifference (const std::vector<float>& samples, int from);

/** From `sample` on, the output belongs to the state numbered `state`. */
struct StateChange
{
    int sample;
    std::size_t state;
};

/** The worst moment of a run: its second difference as a multiple of what the states around
    it reach when rendered steadily. */
struct ClickScore
{
    double worstRatio = 0.0;
    int atSample = -1;
};

/** Scores every sample from `from` on. A change is not instantaneous: the output may still carry
    the state before a change, or both blended, for `blendSamples` after it, so each moment is
    measured against the largest steady second difference among the state that holds and those
    that held within `blendSamples` before. A click is a step of the waveform, far above what
    either state's own waveform has; a ramp or a crossfade stays near it. */
ClickScore scoreClicks (const std::vector<std::vector<float>>& channels, const std::vector<StateChange>& changes,
                        const std::vector<float>& steadyLargest, int blendSamples, int from);
} // namespace test_support
