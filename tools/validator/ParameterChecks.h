#pragma once

#include "ValidationContext.h"

namespace validation
{
/** Every parameter as the host sees it: IDs, names, kinds, defaults, value texts for sample
    values, text to value, and normalised round trips. */
void checkParameters (ValidationContext& context);
} // namespace validation
