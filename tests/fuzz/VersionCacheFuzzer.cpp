// Hands the version checker arbitrary bytes as its cache file, with the network unreachable.
// Whatever the file holds, the check ends; only a cache it accepts can report or announce an
// update, and a check that found no answer leaves the file as it was.
//
// The text "NOW_MS" in an input stands for the current time in milliseconds, so that inputs
// can be fresh caches as well as stale ones.

#include "CheckerSession.h"
#include "FuzzTarget.h"

#include "LoopbackHttpServer.h"

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

namespace
{
using fuzz_support::require;

CheckerSession* session = nullptr;

std::string cacheText (const std::uint8_t* data, size_t size)
{
    std::string text (reinterpret_cast<const char*> (data), size);
    const std::string placeholder = "NOW_MS";
    const auto now = std::to_string (juce::Time::currentTimeMillis());

    for (auto at = text.find (placeholder); at != std::string::npos; at = text.find (placeholder, at + now.size()))
        text.replace (at, placeholder.size(), now);

    return text;
}

void writeFile (const juce::File& file, const std::string& bytes)
{
    std::ofstream out (file.getFullPathName().toStdString(), std::ios::binary | std::ios::trunc);
    out << bytes;
    require (out.good(), "the cache file can be written");
}

std::optional<std::string> readFile (const juce::File& file)
{
    std::ifstream in (file.getFullPathName().toStdString(), std::ios::binary);
    if (! in)
        return std::nullopt;

    return std::string (std::istreambuf_iterator<char> (in), {});
}
} // namespace

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    session = &CheckerSession::startForFuzzing();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, size_t size)
{
    const auto cache = session->getCacheFile();
    const auto written = cacheText (data, size);
    writeFile (cache, written);

    // Nothing listens on the endpoint, so every report comes from the cache.
    const auto outcome = session->check (LoopbackHttpServer::getRefusingEndpoint());

    require (outcome.callbacks <= 1, "a check reports at most once");
    require (outcome.callbacks == 1 || ! outcome.updateAvailable, "only a cache that is used announces an update");
    require (outcome.updateAvailable || outcome.downloadUrl.isEmpty(), "a download address comes with an update");

    require (readFile (cache) == written, "a check without an answer leaves the cache as it was");
    return 0;
}
