#include "CheckerSession.h"

#include "FuzzTarget.h"

#include <juce_events/juce_events.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

namespace juce
{
// JUCE's Linux message queue step; public in the library, declared only in its own sources.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

namespace
{
// A check against the loopback interface ends in milliseconds; this only catches a hang.
constexpr int checkTimeoutMs = 20000;

// Two fuzzers run side by side: a folder found free and then created could be created by both,
// so the name is taken and the folder made in one step.
juce::File createPrivateTemporaryFolder()
{
    auto path = juce::File::getSpecialLocation (juce::File::tempDirectory)
                    .getChildFile ("ambrel_fuzz_version_cache_XXXXXX")
                    .getFullPathName()
                    .toStdString();
    fuzz_support::require (mkdtemp (path.data()) != nullptr, "the temporary cache folder can be created");
    return juce::File (juce::String::fromUTF8 (path.c_str()));
}
} // namespace

CheckerSession::CheckerSession() : cacheFolder (createPrivateTemporaryFolder())
{
    cacheFile = HolmvaneVersionChecker ("ORU", "1.0.0", nullptr, {}, cacheFolder).getCacheFile();
}

CheckerSession::~CheckerSession() { cacheFolder.deleteRecursively(); }

CheckerSession& CheckerSession::startForFuzzing()
{
    fuzz_support::startJuce();

    static std::optional<CheckerSession> session;
    session.emplace();
    std::atexit ([] { session.reset(); });
    return *session;
}

juce::File CheckerSession::getCacheFile() const { return cacheFile; }

CheckerSession::Outcome CheckerSession::check (const juce::URL& endpoint) const
{
    const auto callbacks = std::make_shared<int> (0);
    HolmvaneVersionChecker checker (
        "ORU", "1.0.0", [callbacks] { ++*callbacks; }, endpoint, cacheFolder);
    checker.startCheck();

    const auto deadline = juce::Time::getMillisecondCounter() + checkTimeoutMs;
    while (checker.isThreadRunning())
    {
        fuzz_support::require (juce::Time::getMillisecondCounter() < deadline, "a check ends");
        juce::Thread::sleep (1);
    }

    // The completion was posted before the thread ended; run it and whatever else is queued.
    while (juce::dispatchNextMessageOnSystemQueue (true))
    {
    }

    return { *callbacks, checker.isUpdateAvailable(), checker.getDownloadUrl() };
}
