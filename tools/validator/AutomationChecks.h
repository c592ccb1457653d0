#pragma once

#include "ValidationContext.h"

namespace validation
{
/** Every parameter automated from a second thread while audio runs: the output always finite,
    and free of clicks for the parameters that ramp or crossfade. */
void checkAutomation (ValidationContext& context);
} // namespace validation
