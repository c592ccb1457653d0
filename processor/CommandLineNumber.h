#pragma once

#include <juce_core/juce_core.h>

#include <optional>

/** Numbers as users type them on a command line, read strictly: the whole text is the number
    or nothing is, so that "2s", "512x" and "abc" are refused instead of read as 2, 512 and 0. */
namespace CommandLineNumber
{
/** A finite decimal number such as "3", "-2.5", "+1e3" or " 0.25 ". */
std::optional<double> real (const juce::String& text);

/** A whole decimal number within the range of int, such as "512" or "-3". */
std::optional<int> whole (const juce::String& text);
} // namespace CommandLineNumber
