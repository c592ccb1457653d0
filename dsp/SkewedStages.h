#pragma once

/** Runs a chain of filter stages over a block with the stages skewed in time: at step t, stage k
    works on frame t - k, on what stage k - 1 handed over at step t - 1.

    In the plain frame-by-frame loop each stage waits for the one before it within the same
    frame, so a frame costs the sum of the stages' latencies. Skewed, the stages of one step are
    independent of each other and only each stage's own recursion is carried from step to step:
    the processor overlaps them. Every stage still does its own arithmetic on the same values in
    the same order, so the output is the same to the bit. The processor can only look so far
    ahead, so a stage whose own work is a long chain of dependent operations (a side chain
    ending in a gain conversion) is best split into several stages, with the audio waiting beside
    them.

    step (t, has) runs one step. It must run the stages from the last to the first, each taking
    the value its predecessor left at the previous step before that is overwritten, and run
    stage k only where has (k): at the block's edges some stages have no frame yet, or none
    left. In the middle of the block has (k) is a constant true that the compiler folds away.
    Mark step always_inline: inlined, it keeps the stages' states in registers; and this function
    is inlined into its caller, so that each copy of a caller compiled for another instruction
    set gets its own copy of everything. */
template <int numStages, typename Step>
[[gnu::always_inline]] inline void runSkewedStages (int numFrames, Step&& step) noexcept
{
    static_assert (numStages > 0);

    struct AtEdge
    {
        int t, numFrames;
        bool operator() (int stage) const noexcept
        {
            return static_cast<unsigned> (t - stage) < static_cast<unsigned> (numFrames);
        }
    };

    struct InMiddle
    {
        constexpr bool operator() (int) const noexcept { return true; }
    };

    if (numFrames < 1)
        return;

    constexpr int fill = numStages - 1;
    const auto end = numFrames + fill;
    int t = 0;

    for (; t < fill; ++t)
        step (t, AtEdge { t, numFrames });

    for (; t < numFrames; ++t)
        step (t, InMiddle {});

    for (; t < end; ++t)
        step (t, AtEdge { t, numFrames });
}
