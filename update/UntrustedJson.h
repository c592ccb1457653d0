#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>

/** Gatekeeper for JSON that comes from outside the program: the version service's answer and
    a cache file that anybody can edit.

    JUCE's JSON parser recurses once per nested array or object, so a few hundred kilobytes of
    brackets can exhaust a background thread's stack. Text is therefore held to a small size and
    a shallow nesting depth before the parser sees it. A version answer is a flat object of a few
    hundred bytes; these limits leave it ample room.
*/
class UntrustedJson
{
public:
    static constexpr size_t maxBytes = 64 * 1024;
    static constexpr int maxNestingDepth = 16;

    /** True when the text fits in maxBytes and no array or object in it is nested deeper than
        maxNestingDepth. Brackets inside strings do not count. */
    static bool isWithinLimits (const juce::MemoryBlock& utf8) noexcept;

    /** The parsed value, or void when the bytes are not UTF-8 JSON text (invalid UTF-8, a NUL
        byte, a syntax error). Only for text that is within the limits. */
    static juce::var parse (const juce::MemoryBlock& utf8);
};
