#pragma once

#include "ValidationContext.h"

namespace validation
{
/** NaN, infinities, denormals and +40 dBFS in the input: the output stays finite and is ordinary
    audio again within one block. */
void checkRecovery (ValidationContext& context);
} // namespace validation
