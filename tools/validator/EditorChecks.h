#pragma once

#include "ValidationContext.h"

namespace validation
{
/** The editor opened and closed ten times while audio plays, resized through its limits
    (480 x 360 to 1600 x 1200, kept at 4:3), and its width carried by the saved state. Needs an
    X display. */
void checkEditor (ValidationContext& context);
} // namespace validation
