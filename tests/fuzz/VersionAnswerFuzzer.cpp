// Serves arbitrary bytes as the version service's answer, over a loopback HTTP server, to the
// version checker. Whatever the answer, the check ends; an answer the checker acts on is the
// one it caches, and that cache gives the next check the same result without the network.

#include "CheckerSession.h"
#include "FuzzTarget.h"

#include "LoopbackHttpServer.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace
{
using fuzz_support::require;

CheckerSession* session = nullptr;
} // namespace

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    session = &CheckerSession::startForFuzzing();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, size_t size)
{
    session->getCacheFile().deleteFile();

    const LoopbackHttpServer server (
        { LoopbackHttpServer::Behaviour::answer, 200, std::string (reinterpret_cast<const char*> (data), size) });
    const auto answered = session->check (server.getEndpoint());

    require (answered.callbacks <= 1, "a check reports at most once");
    require (! answered.updateAvailable || session->getCacheFile().existsAsFile(),
             "an announced update comes from an answer that was cached");

    if (! session->getCacheFile().existsAsFile())
        return 0;

    require (answered.callbacks == 1, "an answer that was cached is reported");

    const auto fromCache = session->check (LoopbackHttpServer::getRefusingEndpoint());
    require (fromCache.callbacks == 1, "the cache written from an answer answers the next check");
    require (fromCache.updateAvailable == answered.updateAvailable, "the cache keeps whether an update exists");
    require (! answered.updateAvailable || fromCache.downloadUrl == answered.downloadUrl,
             "the cache keeps the download address");
    return 0;
}
