/*
 * Gives each test its own temporary cache folder, created in SetUp and removed in TearDown, and
 * builds checkers whose completions increment a shared counter. Static helpers write files and
 * build cache texts and padded answers of exact byte sizes.
 */
#include "VersionCheckerFixture.h"

#include "MessagePump.h"

void VersionCheckerFixture::SetUp()
{
    // Unique per test process: CTest runs tests side by side.
    cacheFolder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                      .getChildFile ("ambrel_update_test_" + juce::Uuid().toString());
    // If the folder cannot be created, the test stops before any checker could write to a shared
    // location.
    ASSERT_TRUE (cacheFolder.createDirectory());
}

void VersionCheckerFixture::TearDown() { cacheFolder.deleteRecursively(); }

std::unique_ptr<HolmvaneVersionChecker> VersionCheckerFixture::makeChecker (const juce::URL& endpoint) const
{
    return std::make_unique<HolmvaneVersionChecker> (
        "ORU", "1.0.0", [count = callbacks] { ++*count; }, endpoint, cacheFolder);
}

bool VersionCheckerFixture::finishCheck (HolmvaneVersionChecker& checker, int timeoutMs)
{
    const auto ended = hosting::pumpMessagesUntil ([&] { return ! checker.isThreadRunning(); }, timeoutMs);
    // The extra 100 ms lets a completion that the thread posted just before ending reach the
    // message loop.
    hosting::pumpMessagesFor (100);
    return ended;
}

void VersionCheckerFixture::writeText (const juce::File& file, const std::string& text)
{
    ASSERT_TRUE (file.replaceWithData (text.data(), text.size()));
}

juce::var VersionCheckerFixture::readCacheFile() const { return juce::JSON::parse (cacheFile().loadFileAsString()); }

std::string VersionCheckerFixture::cacheText (juce::int64 checkedAtMs, const juce::String& version, bool available,
                                              const juce::String& url)
{
    return "{\r\n  \"checkedAtMs\": " + std::to_string (checkedAtMs) + ",\r\n  \"checkedAgainstVersion\": \""
           + version.toStdString() + "\",\r\n  \"hay_actualizacion\": " + (available ? "true" : "false")
           + ",\r\n  \"es_mayor\": false,\r\n  \"version_disponible\": \"1.2.0\",\r\n  \"changelog\": \"\",\r\n"
             "  \"url_descarga\": \""
           + url.toStdString() + "\"\r\n}";
}

namespace
{
const std::string paddedAnswerStart = R"({"hay_actualizacion": true, "url_descarga": "x", "changelog": ")";
const std::string paddedAnswerEnd = "\"}";
} // namespace

std::string VersionCheckerFixture::paddedAnswer (size_t totalBytes)
{
    return paddedAnswerStart + paddingChangelog (totalBytes) + paddedAnswerEnd;
}

std::string VersionCheckerFixture::paddingChangelog (size_t totalBytes)
{
    // The fixed parts take 63 and 2 bytes, so paddedAnswer (100) holds 35 'a's; totalBytes must be
    // at least 65.
    return std::string (totalBytes - paddedAnswerStart.size() - paddedAnswerEnd.size(), 'a');
}
