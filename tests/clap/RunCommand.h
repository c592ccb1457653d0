#pragma once

#include <string>
#include <vector>

namespace ambrel_clap_host
{
/** Runs a program with exactly these arguments (no shell between) and returns its exit status, or
    -1 when it could not start or did not exit normally. Its output goes to outputFile. */
int runCommand (const std::vector<std::string>& arguments, const std::string& outputFile);
} // namespace ambrel_clap_host
