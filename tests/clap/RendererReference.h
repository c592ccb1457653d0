#pragma once

#include "HostedPlugin.h"

#include <string>
#include <vector>

namespace ambrel_clap_host
{
/** ambrel-render's output for the input at that rate, with its options (e.g. "--set", "ID=value" or
    "--preset", "NAME"), or an empty signal with the reason in error. */
Signal renderedByTheRenderer (const Signal& input, double rate, const std::vector<std::string>& options,
                              std::string& error);

/** Index of the first sample where the CLAP's output, delayed by delay, leaves the reference; -1
    when they are the same bits throughout. */
long firstDifference (const Signal& clapOutput, const Signal& reference, uint32_t delay);
} // namespace ambrel_clap_host
