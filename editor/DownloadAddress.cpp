/*
 * Checks a network-supplied address in layers. First, every character must be printable ASCII with
 * no space. Then the scheme must be http or https. Finally, the authority may hold no user part,
 * its host may use only letters, digits, dots and hyphens, and any port must lie between 1 and
 * 65535.
 */
#include "DownloadAddress.h"

namespace
{
// Space (0x20), control characters and anything beyond ASCII fail.
bool isPrintableAscii (juce::juce_wchar c) noexcept { return c > 0x20 && c < 0x7F; }

// Called on printable ASCII only.
bool isHostCharacter (juce::juce_wchar c) noexcept
{
    return juce::CharacterFunctions::isLetterOrDigit (c) || c == '.' || c == '-';
}

// The match ignores case; any other scheme returns empty, and an empty authority then fails
// isValidHost.
juce::String afterScheme (const juce::String& address)
{
    for (const juce::String prefix : { "https://", "http://" })
        if (address.startsWithIgnoreCase (prefix))
            return address.substring (prefix.length());

    return {};
}

bool isValidHost (const juce::String& host)
{
    if (host.isEmpty() || host.startsWithChar ('.') || host.startsWithChar ('-'))
        return false;

    for (const auto c : host)
        if (! isHostCharacter (c))
            return false;

    return true;
}

bool isValidPort (const juce::String& port)
{
    // Five digits at most keeps the value within an int; for example "08080" passes as 8080, while
    // "0" and "65536" fail.
    return port.isNotEmpty() && port.length() <= 5 && port.containsOnly ("0123456789") && port.getIntValue() > 0
           && port.getIntValue() <= 65535;
}
} // namespace

namespace DownloadAddress
{
bool isOpenable (const juce::String& address)
{
    for (const auto c : address)
        if (! isPrintableAscii (c))
            return false;

    const auto rest = afterScheme (address);
    // The authority ends at the first "/", "?" or "#", whichever comes first.
    const auto authority = rest.upToFirstOccurrenceOf ("/", false, false)
                               .upToFirstOccurrenceOf ("?", false, false)
                               .upToFirstOccurrenceOf ("#", false, false);

    // User information before the host only serves to disguise where the link leads.
    if (authority.containsChar ('@'))
        return false;

    // Only the first colon splits, so "host:80:1" fails because its port still holds a colon.
    if (authority.containsChar (':'))
        return isValidHost (authority.upToFirstOccurrenceOf (":", false, false))
               && isValidPort (authority.fromFirstOccurrenceOf (":", false, false));

    return isValidHost (authority);
}
} // namespace DownloadAddress
