/*
 * Tests when the checker answers from its cache file instead of asking the service. A cache 23
 * hours old, written for version "1.0.0", answers without a request. Every other prepared cache
 * makes the checker send a request and take the server's answer: too old, another version, a bad
 * or missing time, a broken format, too large, or a folder or pipe in place of the file. The
 * server's and the cache's URLs differ, so each test can tell which source was used.
 */
#include "MessagePump.h"
#include "VersionCheckerFixture.h"

#include <sys/stat.h>

#include <functional>

namespace
{
using Fixture = VersionCheckerFixture;

const std::string serverOffer = R"({"hay_actualizacion": true, "url_descarga": "https://server.example/dl"})";
const juce::String cachedUrl = "https://cache.example/dl";

// The cache is dated ageMs before now, so a negative age dates it in the future.
std::string cacheAged (juce::int64 ageMs, const juce::String& version = "1.0.0")
{
    return Fixture::cacheText (Fixture::nowMs() - ageMs, version, true, cachedUrl);
}
} // namespace

TEST_F (VersionCheckerFixture, FreshCacheForThisVersionAnswersWithoutRequest)
{
    LoopbackHttpServer server ({ LoopbackHttpServer::Behaviour::answer, 200, serverOffer });
    writeCacheFile (cacheAged (23 * hourMs));

    auto checker = makeChecker (server.getEndpoint());
    checker->startCheck();

    // With a usable cache, startCheck starts no thread, yet the callback still arrives through the
    // message loop.
    EXPECT_FALSE (checker->isThreadRunning());
    EXPECT_TRUE (hosting::pumpMessagesUntil ([&] { return *callbacks == 1; }, 2000));
    EXPECT_TRUE (checker->isUpdateAvailable());
    EXPECT_EQ (checker->getDownloadUrl(), cachedUrl);

    // Keeps the loop running to show that no request and no second callback follow the cached
    // answer.
    hosting::pumpMessagesFor (300);
    EXPECT_EQ (server.getNumRequests(), 0);
    EXPECT_EQ (*callbacks, 1);
}

TEST_F (VersionCheckerFixture, WrittenCacheAnswersTheNextCheck)
{
    LoopbackHttpServer server ({ LoopbackHttpServer::Behaviour::answer, 200, serverOffer });

    auto first = makeChecker (server.getEndpoint());
    first->startCheck();
    ASSERT_TRUE (finishCheck (*first));
    // The first checker is destroyed before the second is made, so the second can only learn the
    // server's address from the cache file left behind.
    first.reset();

    auto second = makeChecker (server.getEndpoint());
    second->startCheck();
    // Every checker from this fixture increments the same counter, so the second checker's
    // callback brings it to 2.
    EXPECT_TRUE (hosting::pumpMessagesUntil ([&] { return *callbacks == 2; }, 2000));
    EXPECT_TRUE (second->isUpdateAvailable());
    EXPECT_EQ (second->getDownloadUrl(), "https://server.example/dl");
    // Still only the first checker's request: the second check was answered from the cache.
    EXPECT_EQ (server.getNumRequests(), 1);
}

struct IgnoredCacheCase
{
    const char* name;
    std::function<void (const juce::File&)> prepare;
};

// Names the case in failure messages instead of dumping its bytes.
static void PrintTo (const IgnoredCacheCase& testCase, std::ostream* os) { *os << testCase.name; }

class IgnoredCache : public VersionCheckerFixture, public ::testing::WithParamInterface<IgnoredCacheCase>
{
};

// Each cache would offer cachedUrl if it were used; the server's address shows it was not.
TEST_P (IgnoredCache, SendsRequestAndTakesServerAnswer)
{
    LoopbackHttpServer server ({ LoopbackHttpServer::Behaviour::answer, 200, serverOffer });
    // prepare receives the cache path and puts whatever should stand there in place before the
    // checker is built.
    GetParam().prepare (cacheFile());

    auto checker = makeChecker (server.getEndpoint());
    checker->startCheck();
    ASSERT_TRUE (finishCheck (*checker));

    EXPECT_EQ (server.getNumRequests(), 1);
    EXPECT_EQ (*callbacks, 1);
    EXPECT_TRUE (checker->isUpdateAvailable());
    EXPECT_EQ (checker->getDownloadUrl(), "https://server.example/dl");
}

INSTANTIATE_TEST_SUITE_P (
    VersionChecker, IgnoredCache,
    ::testing::Values (
        IgnoredCacheCase { "WrittenTwentyFiveHoursAgo",
                           [] (auto& f) { Fixture::writeText (f, cacheAged (25 * Fixture::hourMs)); } },
        IgnoredCacheCase { "WrittenForAnotherVersion",
                           [] (auto& f) { Fixture::writeText (f, cacheAged (Fixture::hourMs, "0.9.0")); } },
        IgnoredCacheCase { "WrittenInTheFuture",
                           [] (auto& f) { Fixture::writeText (f, cacheAged (-Fixture::hourMs)); } },
        IgnoredCacheCase { "WithoutTime",
                           [] (auto& f)
                           {
                               Fixture::writeText (f, R"({"checkedAgainstVersion": "1.0.0", "hay_actualizacion": true,)"
                                                      R"( "url_descarga": "https://cache.example/dl"})");
                           } },
        IgnoredCacheCase { "TimeBeyondRange",
                           [] (auto& f)
                           {
                               auto text = cacheAged (Fixture::hourMs);
                               // The 15 characters of the key and its ": " are skipped, and the
                               // 13-digit millisecond time is replaced with 1e300, far beyond the
                               // range of a 64-bit integer.
                               text.replace (text.find ("\"checkedAtMs\": ") + 15, 13, "1e300");
                               Fixture::writeText (f, text);
                           } },
        IgnoredCacheCase { "TimeAsText",
                           [] (auto& f)
                           {
                               auto text = cacheAged (Fixture::hourMs);
                               const auto at = text.find ("\"checkedAtMs\": ") + 15;
                               // The closing quote goes in first, so that at still marks the
                               // number's start for the opening quote.
                               text.insert (at + 13, "\"").insert (at, "\"");
                               Fixture::writeText (f, text);
                           } },
        IgnoredCacheCase { "NotAnObject",
                           [] (auto& f) { Fixture::writeText (f, "[" + cacheAged (Fixture::hourMs) + "]"); } },
        IgnoredCacheCase { "Truncated",
                           [] (auto& f)
                           {
                               const auto text = cacheAged (Fixture::hourMs);
                               // Dropping the last 20 characters leaves the JSON unclosed.
                               Fixture::writeText (f, text.substr (0, text.size() - 20));
                           } },
        IgnoredCacheCase {
            "FollowedByBinary", [] (auto& f)
            { Fixture::writeText (f, cacheAged (Fixture::hourMs) + std::string ("\0\xff\xfe\x01garbage", 11)); } },
        IgnoredCacheCase { "InvalidUtf8",
                           [] (auto& f)
                           {
                               auto text = cacheAged (Fixture::hourMs);
                               // Raw bytes go in front of the "1.2.0" that cacheText always writes
                               // as version_disponible.
                               text.insert (text.find ("1.2.0"), "\xc3\x28");
                               Fixture::writeText (f, text);
                           } },
        IgnoredCacheCase {
            "Huge", [] (auto& f)
            { Fixture::writeText (f, cacheAged (Fixture::hourMs) + std::string (Fixture::answerLimitBytes, ' ')); } },
        IgnoredCacheCase { "DeeplyNested",
                           [] (auto& f)
                           {
                               auto text = cacheAged (Fixture::hourMs);
                               // Inserting right after the opening brace adds a key holding 100
                               // nested arrays, deeper than the 41 levels the answer tests already
                               // reject.
                               text.insert (1, "\"extra\": " + std::string (100, '[') + std::string (100, ']') + ",");
                               Fixture::writeText (f, text);
                           } },
        IgnoredCacheCase { "AFolder", [] (auto& f) { ASSERT_TRUE (f.createDirectory()); } },
        IgnoredCacheCase { "APipe",
                           [] (auto& f) { ASSERT_EQ (::mkfifo (f.getFullPathName().toRawUTF8(), 0600), 0); } }),
    [] (const auto& caseInfo) { return std::string (caseInfo.param.name); });

TEST_F (VersionCheckerFixture, ThreadNameCacheLocationAndEndpoint)
{
    // Without an endpoint or a cache folder, the checker uses its default cache location and
    // thread name, checked here.
    const HolmvaneVersionChecker plugInChecker ("ORU", "1.0.0", nullptr);
    EXPECT_EQ (plugInChecker.getThreadName(), "HolmvaneVersionChecker_ORU");
    EXPECT_EQ (plugInChecker.getCacheFile(), juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
                                                 .getChildFile ("Holmvane/ORU_version_cache.json"));

    const auto endpoint = HolmvaneVersionChecker::getServiceEndpoint().toString (true);
    EXPECT_TRUE (endpoint.startsWith ("https://")) << endpoint;
    EXPECT_TRUE (endpoint.endsWith ("/api/check_version.php")) << endpoint;

    // A checker from makeChecker keeps the same file name but stores it in the fixture's temporary
    // folder.
    EXPECT_EQ (makeChecker (LoopbackHttpServer::getRefusingEndpoint())->getCacheFile(), cacheFile());
}
