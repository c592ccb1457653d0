/*
 * Reads command-line numbers strictly. The text is trimmed, one leading '+' is dropped, and
 * std::from_chars must then consume every remaining character. Real numbers must also be finite.
 */
#include "CommandLineNumber.h"

#include <charconv>
#include <cmath>

namespace CommandLineNumber
{
namespace
{
/** std::from_chars reads the C locale's form whatever the locale, but takes no leading '+'. */
std::string withoutPlusSign (const juce::String& text)
{
    auto trimmed = text.trim().toStdString();
    // Only one '+' is removed, and only when another sign does not follow it. So "+-3" and "++3"
    // keep their '+' and fail, and a lone "+" stays and is refused.
    if (trimmed.size() > 1 && trimmed[0] == '+' && trimmed[1] != '+' && trimmed[1] != '-')
        trimmed.erase (0, 1);
    return trimmed;
}

template <typename Number>
std::optional<Number> wholeText (const std::string& text)
{
    Number value {};
    const auto* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars (text.data(), end, value);
    // Requiring stop to reach end refuses trailing text such as "2s" that from_chars would
    // otherwise read as 2.
    if (text.empty() || error != std::errc() || stop != end)
        return std::nullopt;
    return value;
}
} // namespace

std::optional<double> real (const juce::String& text)
{
    const auto value = wholeText<double> (withoutPlusSign (text));
    // from_chars accepts "inf" and "nan", which this check then refuses.
    if (! value.has_value() || ! std::isfinite (*value))
        return std::nullopt;
    return value;
}

// A value beyond int's range makes from_chars report an error, so "99999999999" is refused.
std::optional<int> whole (const juce::String& text) { return wholeText<int> (withoutPlusSign (text)); }
} // namespace CommandLineNumber
