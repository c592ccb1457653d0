#pragma once

#include "ValidationContext.h"

namespace validation
{
/** Opening and closing repeatedly, two instances side by side, identity and bus layouts. */
void checkLifecycle (ValidationContext& context);
} // namespace validation
