#pragma once

#include <clap/clap.h>

#include <string>

namespace ambrel_clap_host
{
/** The CLAP parameter ID a host sees for one of our parameter IDs. Written out, never read from the
    plug-in: a session saved today must find these same numbers after any rebuild. */
clap_id clapIdOf (const std::string& ourId);

/** The plug-in's value for a setting in real units (dB, choice index, 0 or 1). */
double clapValueOf (const std::string& ourId, float realValue);
} // namespace ambrel_clap_host
