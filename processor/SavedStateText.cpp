/*
 * Decides whether saved-state text may be handed to the XML parser by checking it against the
 * narrow form the plug-in writes. isSafeToParse first checks the bytes as UTF-8, then accepts an
 * optional leading XML declaration, then walks the rest, skipping whitespace and handing each '<'
 * to a fresh TagReader, which consumes one tag and reports where it ended. A depth counter, raised
 * by opening tags and lowered by closing ones, enforces a single root, the nesting limit and a
 * balanced end.
 */
#include "SavedStateText.h"

#include <juce_core/juce_core.h>

#include <cstring>

namespace SavedStateText
{
namespace
{
bool isSpace (char c) noexcept { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

bool isNameCharacter (char c) noexcept
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-'
           || c == '.' || c == ':';
}

/** Reads one tag, from its '<' to past its '>', in the strict form the plug-in writes:
    <name attribute="value" ...> or <name .../> or </name>, every value quoted and free of '<'. */
class TagReader
{
public:
    // Starts one past the '<' at start; the caller has already checked that this byte is '<'.
    TagReader (const char* textToRead, size_t length, size_t start) noexcept :
        text (textToRead), numBytes (length), position (start + 1)
    {
    }

    // Fails on the first byte that leaves the accepted form: "</a >" reads as closing, "<a/>" as
    // self-closing, and "<a x='1'y='2'>" fails because no space comes before y. selfClosing is
    // written only when a '/' follows the name or attributes, so the caller initialises it.
    bool read (bool& closing, bool& selfClosing) noexcept
    {
        closing = accept ('/');

        if (! name())
            return false;

        if (closing)
        {
            spaces();
            return accept ('>');
        }

        for (;;)
        {
            const auto spaced = spaces();

            if (accept ('>'))
                return true;

            if (accept ('/'))
                return selfClosing = accept ('>');

            if (! spaced || ! attribute())
                return false;
        }
    }

    size_t end() const noexcept { return position; }

private:
    bool atEnd() const noexcept { return position >= numBytes; }

    bool accept (char c) noexcept
    {
        if (atEnd() || text[position] != c)
            return false;

        ++position;
        return true;
    }

    bool spaces() noexcept
    {
        const auto start = position;
        while (! atEnd() && isSpace (text[position]))
            ++position;
        return position > start;
    }

    bool name() noexcept
    {
        const auto start = position;
        while (! atEnd() && isNameCharacter (text[position]))
            ++position;
        return position > start;
    }

    // The value may use either quote and may contain '>', as in a='x>y', but not '<'; a value
    // still open at the end of the text fails.
    bool attribute() noexcept
    {
        if (! name())
            return false;

        spaces();
        if (! accept ('='))
            return false;

        spaces();
        if (atEnd() || (text[position] != '"' && text[position] != '\''))
            return false;

        const auto quote = text[position++];

        for (; ! atEnd(); ++position)
        {
            if (text[position] == '<')
                return false;

            if (text[position] == quote)
            {
                ++position;
                return true;
            }
        }

        return false;
    }

    const char* text;
    size_t numBytes;
    size_t position;
};
} // namespace

bool isSafeToParse (const char* text, size_t numBytes) noexcept
{
    // The length given to the UTF-8 check is capped at 2^30 so that the cast to int cannot
    // overflow.
    if (text == nullptr || numBytes == 0
        || ! juce::CharPointer_UTF8::isValidString (text, static_cast<int> (juce::jmin (numBytes, size_t (1) << 30))))
        return false;

    size_t position = 0;
    int depth = 0;
    bool seenElement = false;

    // An XML declaration may come first, and only there: "<?xml", a space, then no tag until "?>".
    if (numBytes >= 2 && text[0] == '<' && text[1] == '?')
    {
        // Only "<?xml" followed by whitespace is accepted, so "<?xmlx" or "<?xml-stylesheet" fail
        // here.
        if (numBytes < 6 || std::memcmp (text, "<?xml", 5) != 0 || ! isSpace (text[5]))
            return false;

        for (position = 6; position + 1 < numBytes && ! (text[position] == '?' && text[position + 1] == '>');
             ++position)
            if (text[position] == '<' || text[position] == '>')
                return false;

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

        TagReader tag (text, numBytes, position);
        bool closing = false, selfClosing = false;

        if (! tag.read (closing, selfClosing))
            return false;

        position = tag.end();

        // One root element.
        if (! closing && depth == 0 && seenElement)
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

    // Text that is only whitespace, or "<a>" with no closing tag, fails here.
    return seenElement && depth == 0;
}
} // namespace SavedStateText
