#include "SavedStateText.h"

#include <juce_core/juce_core.h>

namespace SavedStateText
{
namespace
{
bool isSpace (char c) noexcept { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

/** Moves past one tag (from its '<'), honouring quoted attribute values; returns false when the
    text ends inside it. Sets selfClosing when the tag ends with "/>". */
bool skipTag (const char* text, size_t numBytes, size_t& position, bool& selfClosing) noexcept
{
    char quote = 0;

    for (++position; position < numBytes; ++position)
    {
        const auto c = text[position];

        if (quote != 0)
        {
            if (c == quote)
                quote = 0;
        }
        else if (c == '"' || c == '\'')
        {
            quote = c;
        }
        else if (c == '<')
        {
            return false;
        }
        else if (c == '>')
        {
            selfClosing = text[position - 1] == '/';
            ++position;
            return true;
        }
    }

    return false;
}
} // namespace

bool isSafeToParse (const char* text, size_t numBytes) noexcept
{
    if (text == nullptr || numBytes == 0
        || ! juce::CharPointer_UTF8::isValidString (text, static_cast<int> (juce::jmin (numBytes, size_t (1) << 30))))
        return false;

    size_t position = 0;
    int depth = 0;
    bool seenElement = false;

    // An XML declaration may come first, and only there.
    if (numBytes >= 2 && text[0] == '<' && text[1] == '?')
    {
        const juce::String start (juce::CharPointer_UTF8 (text), juce::CharPointer_UTF8 (text + juce::jmin (numBytes, size_t (6))));
        if (! start.startsWith ("<?xml"))
            return false;

        while (position + 1 < numBytes && ! (text[position] == '?' && text[position + 1] == '>'))
            ++position;

        if (position + 1 >= numBytes)
            return false;

        position += 2;
    }

    while (position < numBytes)
    {
        const auto c = text[position];

        if (isSpace (c))
        {
            ++position;
            continue;
        }

        // No text, comments, other declarations or processing instructions: only tags.
        if (c != '<' || position + 1 >= numBytes || text[position + 1] == '!' || text[position + 1] == '?')
            return false;

        const auto closing = text[position + 1] == '/';

        // One root element.
        if (! closing && depth == 0 && seenElement)
            return false;

        bool selfClosing = false;

        if (! skipTag (text, numBytes, position, selfClosing))
            return false;

        if (closing)
        {
            if (--depth < 0)
                return false;
        }
        else if (! selfClosing && ++depth > maxNestingDepth)
        {
            return false;
        }

        seenElement = true;
    }

    return seenElement && depth == 0;
}
} // namespace SavedStateText
