#pragma once

/** Four floats in one vector register. The filters use it to step both channels (lanes 0 and 1)
    with one instruction per operation; each lane sees exactly the scalar arithmetic, so the
    results are the same sample for sample. Lanes 2 and 3 carry a second filter's two channels
    where two filters share a register (EqBandPair). */
using FloatLanes = float __attribute__ ((vector_size (4 * sizeof (float))));

/** A lane mask: all bits set in a lane where a condition holds, for `mask ? a : b` per lane. */
using LaneMask = int __attribute__ ((vector_size (4 * sizeof (int))));

/** Frame i of the first one or two channels as lanes 0 and 1; a missing second channel is silence. */
inline FloatLanes loadFrame (const float* const* channels, int numChannels, int i) noexcept
{
    return FloatLanes { channels[0][i], numChannels > 1 ? channels[1][i] : 0.0f, 0.0f, 0.0f };
}

/** Writes lanes 0 and 1 back to the first one or two channels at frame i. */
inline void storeFrame (FloatLanes frame, float* const* channels, int numChannels, int i) noexcept
{
    channels[0][i] = frame[0];
    if (numChannels > 1)
        channels[1][i] = frame[1];
}

/** Lanes 0 and 1 of each: a frame of two channels in the low half, another in the high half. */
[[gnu::always_inline]] inline FloatLanes joinFrames (FloatLanes low, FloatLanes high) noexcept
{
    return __builtin_shufflevector (low, high, 0, 1, 4, 5);
}

/** The lanes with their low half replaced by lanes 0 and 1 of low. */
[[gnu::always_inline]] inline FloatLanes withLowFrame (FloatLanes lanes, FloatLanes low) noexcept
{
    return __builtin_shufflevector (low, lanes, 0, 1, 6, 7);
}

/** The frame in the high half, moved to lanes 0 and 1. */
[[gnu::always_inline]] inline FloatLanes highFrame (FloatLanes lanes) noexcept
{
    return __builtin_shufflevector (lanes, lanes, 2, 3, 2, 3);
}

/** A mask of the low half where low holds and of the high half where high holds. */
[[gnu::always_inline]] inline LaneMask halvesWhere (bool low, bool high) noexcept
{
    const auto lowBits = low ? -1 : 0, highBits = high ? -1 : 0;
    return LaneMask { lowBits, lowBits, highBits, highBits };
}
