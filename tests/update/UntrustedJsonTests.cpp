/*
 * Checks UntrustedJson's two gates. Parameterised cases feed isWithinLimits text that probes the
 * size limit and the bracket depth. parse must yield an object or array for well-formed JSON and a
 * void var for anything else.
 */
#include "../../update/UntrustedJson.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// The AtTheSizeLimit and OverTheSizeLimit cases sit on either side of this size.
constexpr size_t sizeLimit = 64 * 1024;

juce::MemoryBlock bytesOf (const std::string& text) { return { text.data(), text.size() }; }

// nested (3) gives "[[[]]]": depth levels of arrays in 2 * depth bytes.
std::string nested (int depth) { return std::string ((size_t) depth, '[') + std::string ((size_t) depth, ']'); }

struct LimitCase
{
    const char* name;
    std::string text;
    bool withinLimits;
};

// Names the case in failure messages instead of dumping its bytes.
void PrintTo (const LimitCase& testCase, std::ostream* os) { *os << testCase.name; }
} // namespace

class UntrustedJsonLimits : public ::testing::TestWithParam<LimitCase>
{
};

TEST_P (UntrustedJsonLimits, AcceptsOnlySmallShallowText)
{
    EXPECT_EQ (UntrustedJson::isWithinLimits (bytesOf (GetParam().text)), GetParam().withinLimits);
}

// Together these cases say: 16 levels pass and 17 fail, and objects count like arrays. Depth is
// measured, not summed over siblings. Brackets inside a string are skipped only when that string
// truly is one for the parser. Stray closing brackets cannot pull the count below the depth of
// later opening ones.
INSTANTIATE_TEST_SUITE_P (
    UntrustedJson, UntrustedJsonLimits,
    ::testing::Values (
        LimitCase { "FlatAnswer", R"({"hay_actualizacion": true, "url_descarga": "x"})", true },
        LimitCase { "SixteenLevels", nested (16), true }, LimitCase { "SeventeenLevels", nested (17), false },
        LimitCase { "ObjectsCountLikeArrays", R"({"a": {"b": )" + nested (15) + "}}", false },
        LimitCase { "SiblingsDoNotAddUp", "[" + nested (15) + "," + nested (15) + "," + nested (15) + "]", true },
        LimitCase { "BracketsInsideAString", R"({"changelog": ")" + nested (500) + R"("})", true },
        LimitCase { "BracketsAfterAnEscapedQuote", R"({"changelog": "\")" + nested (500) + R"("})", true },
        LimitCase { "BracketsInsideASingleQuotedString", "['" + nested (500) + "']", true },
        // A double quote inside a single-quoted string opens nothing for JUCE's parser.
        LimitCase { "DoubleQuoteInsideSingleQuotes", R"(['"', )" + nested (500) + R"(, '"'])", false },
        LimitCase { "EscapedBackslashEndsTheString", R"(["\\", )" + nested (500) + "]", false },
        LimitCase { "StrayClosingBracketsHideNothing", std::string (100, ']') + nested (100), false },
        LimitCase { "UnclosedFlood", std::string (40000, '['), false },
        LimitCase { "AtTheSizeLimit", std::string (sizeLimit, ' '), true },
        LimitCase { "OverTheSizeLimit", std::string (sizeLimit + 1, ' '), false }),
    [] (const auto& caseInfo) { return std::string (caseInfo.param.name); });

TEST (UntrustedJson, ParsesOnlyWellFormedUtf8Json)
{
    const auto object = UntrustedJson::parse (bytesOf (R"({"version_disponible": "2.0.0", "changelog": "más"})"));
    ASSERT_TRUE (object.isObject());
    EXPECT_EQ (object["version_disponible"], juce::var ("2.0.0"));
    EXPECT_EQ (object["changelog"], juce::var (juce::String::fromUTF8 ("más")));

    EXPECT_TRUE (UntrustedJson::parse (bytesOf ("[1, 2]")).isArray());

    // Each of these must give a void var: empty text, prose, an unclosed object, two strings with
    // raw non-ASCII bytes, and a valid object followed by more bytes. The explicit length 16 keeps
    // the NUL and the trailing bytes in the string.
    for (const auto& text :
         { std::string(), std::string ("no es JSON"), std::string (R"({"a": 1)"), std::string ("{\"a\": \"\xc3\x28\"}"),
           std::string ("{\"a\": \"\xff\"}"), std::string ("{\"a\": 1}\0garbage", 16) })
        EXPECT_TRUE (UntrustedJson::parse (bytesOf (text)).isVoid()) << text;
}
