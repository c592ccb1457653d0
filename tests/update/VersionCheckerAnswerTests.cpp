/*
 * Drives a version checker against a local HTTP server and checks what it reports, how many
 * callbacks run and what cache file it leaves. ServiceAnswer cases map a response body to the
 * expected availability, address and cache contents. NoAnswer cases cover network and format
 * faults, which must leave neither a callback nor a cache file. Two single tests pin the request
 * line and the exact cache file layout. Each test starts a check, then finishCheck runs the
 * message loop until the checker's thread ends, so that posted callbacks have run before the
 * expectations.
 */
#include "MessagePump.h"
#include "VersionCheckerFixture.h"

namespace
{
using Behaviour = LoopbackHttpServer::Behaviour;
using Fixture = VersionCheckerFixture;

// Expected cache values after a successful check; checkedAtMs is left out because it changes with
// every run.
struct CachedResult
{
    bool available;
    bool major;
    juce::String version, changelog, url;
};

struct AnswerCase
{
    const char* name;
    std::string body;
    bool available;
    juce::String url;
    std::optional<CachedResult> cached; // nothing: no cache file may be written
};

// Names the case in failure messages instead of dumping its bytes.
void PrintTo (const AnswerCase& testCase, std::ostream* os) { *os << testCase.name; }

// The enclosing object adds one level, so nestedAnswer (8) nests 9 deep and nestedAnswer (40)
// nests 41.
std::string nestedAnswer (size_t depth)
{
    return R"({"hay_actualizacion": true, "url_descarga": "x", "extra": )" + std::string (depth, '[')
           + std::string (depth, ']') + "}";
}
} // namespace

class ServiceAnswer : public VersionCheckerFixture, public ::testing::WithParamInterface<AnswerCase>
{
};

TEST_P (ServiceAnswer, ReportsAndCachesWhatTheServiceSaid)
{
    const auto& answer = GetParam();
    LoopbackHttpServer server ({ Behaviour::answer, 200, answer.body });

    auto checker = makeChecker (server.getEndpoint());
    checker->startCheck();
    // If the thread is still running after the time-out, the test stops here rather than reading a
    // half-finished state.
    ASSERT_TRUE (finishCheck (*checker));

    // A single callback: an answer is reported once, whatever it says.
    EXPECT_EQ (*callbacks, 1);
    EXPECT_EQ (checker->isUpdateAvailable(), answer.available);
    EXPECT_EQ (checker->getDownloadUrl(), answer.url);

    // Answers that are not a usable JSON object must leave no cache file at all.
    if (! answer.cached.has_value())
    {
        EXPECT_FALSE (cacheFile().exists());
        return;
    }

    const auto cache = readCacheFile();
    ASSERT_TRUE (cache.isObject());
    // The cache records the version it was checked against, "1.0.0" from makeChecker, which the
    // cache tests rely on to reject a cache written for another version.
    EXPECT_EQ (cache["checkedAgainstVersion"], juce::var ("1.0.0"));
    EXPECT_EQ (cache["hay_actualizacion"], juce::var (answer.cached->available));
    EXPECT_EQ (cache["es_mayor"], juce::var (answer.cached->major));
    EXPECT_EQ (cache["version_disponible"], juce::var (answer.cached->version));
    EXPECT_EQ (cache["changelog"], juce::var (answer.cached->changelog));
    EXPECT_EQ (cache["url_descarga"], juce::var (answer.cached->url));
}

// The cases show several rules. Without an update, the other keys are dropped and cached empty.
// Missing keys are cached as false or empty text. Other types are converted: 1 gives true, 0 gives
// false and 2 gives "2". An answer of exactly answerLimitBytes is still read. A body that is not a
// JSON object, or that carries malformed text, counts as no answer.
INSTANTIATE_TEST_SUITE_P (
    VersionChecker, ServiceAnswer,
    ::testing::Values (
        AnswerCase { "NoUpdate", R"({"hay_actualizacion": false})", false, "",
                     CachedResult { false, false, "", "", "" } },
        AnswerCase {
            "NoUpdateIgnoresTheOtherKeys",
            R"({"hay_actualizacion": false, "es_mayor": true, "version_disponible": "9.0.0", "url_descarga": "y"})",
            false, "", CachedResult { false, false, "", "", "" } },
        AnswerCase { "UpdateWithAddressOnly", R"({"hay_actualizacion": true, "url_descarga": "x"})", true, "x",
                     CachedResult { true, false, "", "", "x" } },
        AnswerCase {
            "FullUpdate",
            R"({"hay_actualizacion": true, "es_mayor": true, "version_disponible": "2.0.0",)"
            R"( "changelog": "Nuevo \"Foco\"\nmás suave", "url_descarga": "https://oru-audio.example/descarga"})",
            true, "https://oru-audio.example/descarga",
            CachedResult { true, true, "2.0.0", juce::String::fromUTF8 ("Nuevo \"Foco\"\nmás suave"),
                           "https://oru-audio.example/descarga" } },
        AnswerCase { "ValuesOfOtherTypesAsText",
                     R"({"hay_actualizacion": 1, "es_mayor": 0, "version_disponible": 2, "url_descarga": "x"})", true,
                     "x", CachedResult { true, false, "2", "", "x" } },
        AnswerCase { "AnswerOfExactlyTheLimit", Fixture::paddedAnswer (Fixture::answerLimitBytes), true, "x",
                     CachedResult { true, false, "", Fixture::paddingChangelog (Fixture::answerLimitBytes), "x" } },
        AnswerCase { "ShallowNesting", nestedAnswer (8), true, "x", CachedResult { true, false, "", "", "x" } },
        AnswerCase { "PlainText", "Servicio en mantenimiento", false, "", std::nullopt },
        AnswerCase { "Empty", "", false, "", std::nullopt },
        AnswerCase { "JsonArray", R"([{"hay_actualizacion": true, "url_descarga": "x"}])", false, "", std::nullopt },
        AnswerCase { "InvalidUtf8", "{\"hay_actualizacion\": true, \"url_descarga\": \"\xc3\x28\"}", false, "",
                     std::nullopt }),
    [] (const auto& caseInfo) { return std::string (caseInfo.param.name); });

// reply is what the local server sends. refuseConnection points the checker at an endpoint that
// refuses connections, so the server is then never asked.
struct NoAnswerCase
{
    const char* name;
    LoopbackHttpServer::Reply reply;
    bool refuseConnection = false;
};

// Names the case in failure messages instead of dumping its bytes.
static void PrintTo (const NoAnswerCase& testCase, std::ostream* os) { *os << testCase.name; }

class NoAnswer : public VersionCheckerFixture, public ::testing::WithParamInterface<NoAnswerCase>
{
};

// A valid offer behind each fault would make the logo pulse if it got through.
TEST_P (NoAnswer, LeavesNoTrace)
{
    LoopbackHttpServer server (GetParam().reply);
    const auto endpoint =
        GetParam().refuseConnection ? LoopbackHttpServer::getRefusingEndpoint() : server.getEndpoint();

    auto checker = makeChecker (endpoint);
    checker->startCheck();
    ASSERT_TRUE (finishCheck (*checker));
    // Extra time after the thread ended gives any stray callback the chance to run, so that a
    // count of 0 means none was posted.
    hosting::pumpMessagesFor (200);

    EXPECT_EQ (*callbacks, 0);
    EXPECT_FALSE (checker->isUpdateAvailable());
    EXPECT_EQ (checker->getDownloadUrl(), "");
    EXPECT_FALSE (cacheFile().exists());
}

namespace
{
const std::string offer = R"({"hay_actualizacion": true, "url_descarga": "x"})";
}

// The cases cover a refused connection, replies dropped before or during the body, error statuses,
// and bodies over answerLimitBytes whether or not their size is announced. They also cover a body
// that never ends and nesting deeper than the answer cases accept. Each reply except the
// truncated, oversized and endless ones carries a valid offer.
INSTANTIATE_TEST_SUITE_P (
    VersionChecker, NoAnswer,
    ::testing::Values (
        NoAnswerCase { "ConnectionRefused", { Behaviour::answer, 200, offer }, true },
        NoAnswerCase { "HangsUpWithoutAnswer", { Behaviour::closeWithoutAnswer, 200, offer } },
        NoAnswerCase { "HangsUpMidAnswer", { Behaviour::closeMidBody, 200, Fixture::paddedAnswer (2000) } },
        NoAnswerCase { "ServerError", { Behaviour::answer, 500, offer } },
        NoAnswerCase { "NotFound", { Behaviour::answer, 404, offer } },
        NoAnswerCase { "OversizedAnnounced",
                       { Behaviour::answer, 200, Fixture::paddedAnswer (Fixture::answerLimitBytes + 1) } },
        NoAnswerCase { "OversizedUnannounced",
                       { Behaviour::answer, 200, Fixture::paddedAnswer (16 * Fixture::answerLimitBytes), false } },
        // Read without a bound, this answer would fill the memory of the host.
        NoAnswerCase { "Endless",
                       { Behaviour::endlessBody, 200,
                         R"({"hay_actualizacion": true, "url_descarga": "x", "changelog": ")", false } },
        NoAnswerCase { "DeeplyNested", { Behaviour::answer, 200, nestedAnswer (40) } },
        // Deep enough to overflow a recursive parser on a small thread stack (512 KiB on macOS),
        // yet within the size limit.
        NoAnswerCase { "BracketFlood", { Behaviour::answer, 200, nestedAnswer (32000) } }),
    [] (const auto& caseInfo) { return std::string (caseInfo.param.name); });

// One GET carrying product and version as query parameters, compared against the literal request
// line.
TEST_F (VersionCheckerFixture, RequestIsGetWithProductAndVersion)
{
    LoopbackHttpServer server ({ Behaviour::answer, 200, R"({"hay_actualizacion": false})" });

    auto checker = makeChecker (server.getEndpoint());
    checker->startCheck();
    ASSERT_TRUE (finishCheck (*checker));

    EXPECT_EQ (server.getNumRequests(), 1);
    EXPECT_EQ (server.getLastRequestLine(), "GET /api/check_version.php?producto=ORU&version_actual=1.0.0 HTTP/1.1");
}

TEST_F (VersionCheckerFixture, CacheFileIsMultiLineJsonWithSevenKeysInOrder)
{
    LoopbackHttpServer server ({ Behaviour::answer, 200,
                                 R"({"hay_actualizacion": true, "es_mayor": true, "version_disponible": "2.0.0",)"
                                 R"( "changelog": "Mejoras", "url_descarga": "https://oru-audio.example/descarga"})" });
    const auto before = nowMs();

    auto checker = makeChecker (server.getEndpoint());
    checker->startCheck();
    ASSERT_TRUE (finishCheck (*checker));
    const auto after = nowMs();

    juce::MemoryBlock bytes;
    ASSERT_TRUE (cacheFile().loadFileAsData (bytes));
    const auto text = bytes.toString();

    // Once every CR LF pair is removed, no CR or LF may remain, so every line break is a CR LF
    // pair.
    EXPECT_FALSE (text.replace ("\r\n", "").containsAnyOf ("\r\n")) << "every line ends in CR LF";

    // Nine lines: the opening brace, seven keys in a fixed order, and the closing brace.
    const auto lines = juce::StringArray::fromTokens (text.replace ("\r\n", "\n"), "\n", "");
    ASSERT_EQ (lines.size(), 9) << text;
    EXPECT_EQ (lines[0], "{");
    EXPECT_TRUE (lines[1].startsWith ("  \"checkedAtMs\": "));
    // The text after ": ", with its trailing comma removed, must be digits only, which excludes
    // fractions, signs and exponents.
    EXPECT_TRUE (
        lines[1].trimCharactersAtEnd (",").fromFirstOccurrenceOf (": ", false, false).containsOnly ("0123456789"))
        << "checkedAtMs is a whole number: " << lines[1];
    EXPECT_EQ (lines[2], "  \"checkedAgainstVersion\": \"1.0.0\",");
    EXPECT_EQ (lines[3], "  \"hay_actualizacion\": true,");
    EXPECT_EQ (lines[4], "  \"es_mayor\": true,");
    EXPECT_EQ (lines[5], "  \"version_disponible\": \"2.0.0\",");
    EXPECT_EQ (lines[6], "  \"changelog\": \"Mejoras\",");
    EXPECT_EQ (lines[7], "  \"url_descarga\": \"https://oru-audio.example/descarga\"");
    EXPECT_EQ (lines[8], "}");

    // The stored time must fall between the clock readings taken before the checker was made and
    // after the check finished.
    const auto checkedAtMs = static_cast<juce::int64> (readCacheFile()["checkedAtMs"]);
    EXPECT_GE (checkedAtMs, before);
    EXPECT_LE (checkedAtMs, after);
}
