#pragma once

/** Four floats in one vector register. The filters use it to step both channels (lanes 0 and 1)
    with one instruction per operation; each lane sees exactly the scalar arithmetic, so the
    results are the same sample for sample. */
using FloatLanes = float __attribute__ ((vector_size (4 * sizeof (float))));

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
