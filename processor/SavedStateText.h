#pragma once

#include <cstddef>

/** The checks a saved state's XML text must pass before JUCE's parser may see it. That parser
    reads past the end of text that is not valid UTF-8, loops for ever on a processing instruction
    followed by text, and recurses once per nesting level, and the text comes from a project file
    that anyone can edit. What the plug-in writes itself always passes: an XML declaration, then
    elements with attributes, a few levels deep, and nothing else. */
namespace SavedStateText
{
inline constexpr int maxNestingDepth = 32;

bool isSafeToParse (const char* text, size_t numBytes) noexcept;
} // namespace SavedStateText
