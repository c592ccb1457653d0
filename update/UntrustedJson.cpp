#include "UntrustedJson.h"

#include <cstring>

bool UntrustedJson::isWithinLimits (const juce::MemoryBlock& utf8) noexcept
{
    const auto numBytes = utf8.getSize();

    if (numBytes > maxBytes)
        return false;

    const auto* text = static_cast<const char*> (utf8.getData());
    int depth = 0;
    char openQuote = 0; // the quote of the string being scanned; JUCE's parser also accepts single quotes

    for (size_t i = 0; i < numBytes; ++i)
    {
        const auto c = text[i];

        if (openQuote != 0)
        {
            if (c == '\\')
                ++i;
            else if (c == openQuote)
                openQuote = 0;
        }
        else if (c == '"' || c == '\'')
        {
            openQuote = c;
        }
        else if (c == '[' || c == '{')
        {
            if (++depth > maxNestingDepth)
                return false;
        }
        else if ((c == ']' || c == '}') && depth > 0)
        {
            --depth;
        }
    }

    return true;
}

juce::var UntrustedJson::parse (const juce::MemoryBlock& utf8)
{
    const auto* text = static_cast<const char*> (utf8.getData());
    const auto numBytes = utf8.getSize();

    // The parser stops at a NUL, so text hidden behind one must not pass for JSON.
    if (numBytes == 0 || std::memchr (text, 0, numBytes) != nullptr
        || ! juce::CharPointer_UTF8::isValidString (text, static_cast<int> (numBytes)))
        return {};

    juce::var result;

    if (juce::JSON::parse (juce::String::fromUTF8 (text, static_cast<int> (numBytes)), result).failed())
        return {};

    return result;
}
