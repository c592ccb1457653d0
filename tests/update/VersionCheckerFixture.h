#pragma once

#include "../../update/HolmvaneVersionChecker.h"
#include "LoopbackHttpServer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

/** A checker for "ORU" whose cache lives in a fresh temporary folder, with a count of the
    completion callbacks that actually ran. */
class VersionCheckerFixture : public ::testing::Test
{
public:
    static constexpr size_t answerLimitBytes = 64 * 1024;
    static constexpr juce::int64 hourMs = 60 * 60 * 1000;

    /** Cache text as the checker writes it: every key, one per line, CR LF. */
    static std::string cacheText (juce::int64 checkedAtMs, const juce::String& version, bool available,
                                  const juce::String& url);

    static juce::int64 nowMs() { return juce::Time::currentTimeMillis(); }

    /** An answer that offers an update at "x" and is padded with change notes to exactly totalBytes. */
    static std::string paddedAnswer (size_t totalBytes);

    /** The change notes of paddedAnswer (totalBytes). */
    static std::string paddingChangelog (size_t totalBytes);

    static void writeText (const juce::File& file, const std::string& text);

protected:
    void SetUp() override;
    void TearDown() override;

    /** A checker of version "1.0.0" that asks the given endpoint. */
    std::unique_ptr<HolmvaneVersionChecker> makeChecker (const juce::URL& endpoint) const;

    /** Runs the message loop until the checker's thread has ended and a little longer, so that
        a completion it posted has run; false when the thread is still running at the time-out. */
    static bool finishCheck (HolmvaneVersionChecker& checker, int timeoutMs = 20000);

    juce::File cacheFile() const { return cacheFolder.getChildFile ("ORU_version_cache.json"); }
    void writeCacheFile (const std::string& text) const { writeText (cacheFile(), text); }
    juce::var readCacheFile() const;

    juce::File cacheFolder;
    std::shared_ptr<int> callbacks = std::make_shared<int> (0);
};
