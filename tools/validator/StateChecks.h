#pragma once

#include "ValidationContext.h"

namespace validation
{
/** State saved through the host, every parameter changed, the state restored: every value back,
    and the same in a fresh instance, which then sounds exactly like the original. */
void checkState (ValidationContext& context);
} // namespace validation
