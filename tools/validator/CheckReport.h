#pragma once

#include <juce_core/juce_core.h>

#include <ostream>

namespace validation
{
/** The validator's output: one line per check with its figure, grouped in sections, and a
    summary. Lines are flushed as they come so that a hung host shows where it stopped. */
class CheckReport
{
public:
    explicit CheckReport (std::ostream& out);

    void section (const juce::String& title);

    /** Records and prints one check; returns passed. */
    bool expect (bool passed, const juce::String& what, const juce::String& figure);

    int failureCount() const { return failures; }

    void printSummary (double elapsedSeconds);

private:
    std::ostream& out;
    int checks = 0, failures = 0;
    juce::StringArray failedChecks;
};
} // namespace validation
