/*
 * Tests that destroying or retiring a checker mid-check returns promptly and lets nothing through:
 * no callback and no cache file. The destructor must cancel requests to services that never answer
 * or that stall mid-body. A callback already posted, whether from the cache or from the thread,
 * must be dropped once its checker is gone. A checker stuck connecting to a full listen queue is
 * handed to retire, which returns within retireTimeoutMs and leaves the thread to finish on its
 * own.
 */
#include "FullBacklogListener.h"
#include "MessagePump.h"
#include "VersionCheckerFixture.h"

namespace
{
using Behaviour = LoopbackHttpServer::Behaviour;

const std::string offer = R"({"hay_actualizacion": true, "url_descarga": "x"})";

// Times only the reset, which runs the destructor and so includes any wait for the thread.
double millisecondsToDestroy (std::unique_ptr<HolmvaneVersionChecker>& checker)
{
    const auto start = juce::Time::getMillisecondCounterHiRes();
    checker.reset();
    return juce::Time::getMillisecondCounterHiRes() - start;
}
} // namespace

struct HangingCase
{
    const char* name;
    LoopbackHttpServer::Reply reply;
};

// Names the case in failure messages instead of dumping its bytes.
static void PrintTo (const HangingCase& testCase, std::ostream* os) { *os << testCase.name; }

class HangingService : public VersionCheckerFixture, public ::testing::WithParamInterface<HangingCase>
{
};

// Closing the editor while the request hangs must not freeze the host's window.
TEST_P (HangingService, DestructorCancelsRequestAndDropsCallback)
{
    LoopbackHttpServer server (GetParam().reply);

    auto checker = makeChecker (server.getEndpoint());
    checker->startCheck();
    // Waits until the request reaches the server, then a little longer, so the destructor meets a
    // thread stuck inside the hanging request.
    ASSERT_TRUE (hosting::pumpMessagesUntil ([&] { return server.getNumRequests() == 1; }, 5000));
    hosting::pumpMessagesFor (300);
    ASSERT_TRUE (checker->isThreadRunning());

    const auto destroyMs = millisecondsToDestroy (checker);
    RecordProperty ("destroyMs", juce::roundToInt (destroyMs));
    EXPECT_LT (destroyMs, 1900.0);

    hosting::pumpMessagesFor (500);
    EXPECT_EQ (*callbacks, 0);
    EXPECT_FALSE (cacheFile().exists());
}

INSTANTIATE_TEST_SUITE_P (VersionChecker, HangingService,
                          ::testing::Values (HangingCase { "NeverAnswers", { Behaviour::neverAnswer, 200, offer } },
                                             HangingCase { "StallsMidAnswer",
                                                           { Behaviour::stallMidBody, 200,
                                                             VersionCheckerFixture::paddedAnswer (4000) } }),
                          [] (const auto& caseInfo) { return std::string (caseInfo.param.name); });

TEST_F (VersionCheckerFixture, SilentServerIsGivenUpWithoutTrace)
{
    LoopbackHttpServer server ({ Behaviour::neverAnswer, 200, offer });

    auto checker = makeChecker (server.getEndpoint());
    const auto start = juce::Time::getMillisecondCounterHiRes();
    checker->startCheck();
    // The checker must give up on its own, so the time-out is longer than finishCheck's default.
    // The time it took is recorded rather than checked.
    ASSERT_TRUE (finishCheck (*checker, 30000));
    RecordProperty ("givenUpAfterMs", juce::roundToInt (juce::Time::getMillisecondCounterHiRes() - start));
    hosting::pumpMessagesFor (200);

    EXPECT_EQ (*callbacks, 0);
    EXPECT_FALSE (checker->isUpdateAvailable());
    EXPECT_FALSE (cacheFile().exists());
}

TEST_F (VersionCheckerFixture, CallbackPostedFromCacheIsDroppedOnceCheckerIsGone)
{
    writeCacheFile (cacheText (nowMs() - hourMs, "1.0.0", true, "x"));

    auto checker = makeChecker (LoopbackHttpServer::getRefusingEndpoint());
    checker->startCheck();
    // The cached answer is applied inside startCheck, so its callback is already queued when the
    // checker is destroyed.
    EXPECT_TRUE (checker->isUpdateAvailable()) << "the cached answer was applied and its callback posted";
    checker.reset();

    hosting::pumpMessagesFor (300);
    EXPECT_EQ (*callbacks, 0);
}

TEST_F (VersionCheckerFixture, CallbackPostedFromThreadIsDroppedOnceCheckerIsGone)
{
    LoopbackHttpServer server ({ Behaviour::answer, 200, offer });

    auto checker = makeChecker (server.getEndpoint());
    checker->startCheck();

    // Waits without running the message loop, so the posted callback is still queued.
    for (int i = 0; i < 2000 && checker->isThreadRunning(); ++i)
        juce::Thread::sleep (5);

    // The thread ended within the 10 s allowed by 2000 sleeps of 5 ms, and its callback is still
    // queued because no messages ran.
    ASSERT_FALSE (checker->isThreadRunning());
    ASSERT_TRUE (checker->isUpdateAvailable());
    checker.reset();

    hosting::pumpMessagesFor (300);
    EXPECT_EQ (*callbacks, 0);
}

// libcurl cannot interrupt a TCP connect in progress. Killing the thread would take the host down,
// and waiting out the connection time-out would freeze its window: a retired checker finishes on
// its own instead.
TEST_F (VersionCheckerFixture, RetiringDuringAHangingConnectReturnsAtOnceAndTheThreadFinishesAlone)
{
    const FullBacklogListener listener;
    // If the kernel kept completing connects, the checker would not hang and the test could prove
    // nothing.
    ASSERT_TRUE (listener.isBlocking());

    auto checker = makeChecker (listener.getEndpoint());
    const auto start = juce::Time::getMillisecondCounterHiRes();
    checker->startCheck();
    hosting::pumpMessagesFor (500);
    ASSERT_TRUE (checker->isThreadRunning());

    const auto retireStart = juce::Time::getMillisecondCounterHiRes();
    HolmvaneVersionChecker::retire (std::move (checker));
    const auto retireMs = juce::Time::getMillisecondCounterHiRes() - retireStart;
    RecordProperty ("retireMs", juce::roundToInt (retireMs));
    EXPECT_LT (retireMs, HolmvaneVersionChecker::retireTimeoutMs + 300.0);
    // The checker could not stop in time, so retire keeps counting it as still running.
    EXPECT_EQ (HolmvaneVersionChecker::getNumRetiredStillRunning(), 1);

    // The thread must end by itself within stopTimeoutMs plus 2 s, and once it ends nothing may
    // reach the callback or the cache.
    ASSERT_TRUE (hosting::pumpMessagesUntil ([] { return HolmvaneVersionChecker::getNumRetiredStillRunning() == 0; },
                                             HolmvaneVersionChecker::stopTimeoutMs + 2000));
    RecordProperty ("threadFinishedAfterMs", juce::roundToInt (juce::Time::getMillisecondCounterHiRes() - start));
    EXPECT_EQ (*callbacks, 0);
    EXPECT_FALSE (cacheFile().exists());
}

TEST_F (VersionCheckerFixture, RetiringACheckerThatStopsInTimeDeletesItAtOnce)
{
    LoopbackHttpServer server ({ Behaviour::neverAnswer, 200, offer });

    auto checker = makeChecker (server.getEndpoint());
    checker->startCheck();
    ASSERT_TRUE (hosting::pumpMessagesUntil ([&] { return server.getNumRequests() == 1; }, 5000));

    // The request has reached the server but is never answered. retire stops this thread within
    // its time-out, so nothing remains counted as still running.
    HolmvaneVersionChecker::retire (std::move (checker));
    EXPECT_EQ (HolmvaneVersionChecker::getNumRetiredStillRunning(), 0);
    // retire is also given a null checker, and the test expects it to return normally.
    HolmvaneVersionChecker::retire (nullptr);

    hosting::pumpMessagesFor (300);
    EXPECT_EQ (*callbacks, 0);
}
