#pragma once

#include "ValidationContext.h"

namespace validation
{
/** Every sample rate with every block size, mono and stereo: the reported latency, silence in
    giving silence out, the same audio whatever the block size, the bypassed dry path delayed by
    exactly the latency, the tail after the signal stops, and (LV2) host blocks larger than the
    plug-in was prepared for. */
void checkPreparations (ValidationContext& context);
} // namespace validation
