/*
 * Counts and prints checks. expect adds to checks on every call, and on each failure adds to
 * failures and keeps the check's name. printSummary lists those names after the totals. Each write
 * ends with a flush.
 */
#include "CheckReport.h"

namespace validation
{
CheckReport::CheckReport (std::ostream& output) : out (output) {}

void CheckReport::section (const juce::String& title) { out << "\n" << title << "\n" << std::flush; }

bool CheckReport::expect (bool passed, const juce::String& what, const juce::String& figure)
{
    ++checks;
    if (! passed)
    {
        ++failures;
        failedChecks.add (what);
    }

    out << (passed ? "  pass  " : "  FAIL  ") << what << ": " << figure << "\n" << std::flush;
    return passed;
}

void CheckReport::printSummary (double elapsedSeconds)
{
    out << "\n" << checks << " checks, " << failures << " failed, " << juce::String (elapsedSeconds, 1) << " s\n";
    for (const auto& failed : failedChecks)
        out << "  failed: " << failed << "\n";
    out << std::flush;
}
} // namespace validation
