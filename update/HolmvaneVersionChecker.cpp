#include "HolmvaneVersionChecker.h"

#include "UntrustedJson.h"

#include <juce_events/juce_events.h>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <vector>

#ifndef AMBREL_VERSION_SERVICE_HOST
    #error "AMBREL_VERSION_SERVICE_HOST names the version service's host; update/CMakeLists.txt defines it."
#endif

namespace
{
// Answer keys are the service's own; the cache repeats them so that it reads back as an answer.
namespace keys
{
constexpr auto checkedAtMs = "checkedAtMs";
constexpr auto checkedAgainstVersion = "checkedAgainstVersion";
constexpr auto updateAvailable = "hay_actualizacion";
constexpr auto majorUpdate = "es_mayor";
constexpr auto availableVersion = "version_disponible";
constexpr auto changelog = "changelog";
constexpr auto downloadUrl = "url_descarga";
} // namespace keys

constexpr auto servicePath = "/api/check_version.php";

bool isSuccessStatus (int statusCode) { return statusCode >= 200 && statusCode < 300; }

// var::isObject() is true for arrays as well; an answer or a cache must be a JSON object.
bool isJsonObject (const juce::var& value) { return value.getDynamicObject() != nullptr; }

/** A number of milliseconds. Text, or a number beyond the 64-bit range, counts as missing: an
    edited file must not push the conversion out of range. */
juce::int64 readMilliseconds (const juce::var& value)
{
    if (value.isInt() || value.isInt64())
        return static_cast<juce::int64> (value);

    if (value.isDouble())
    {
        const auto ms = static_cast<double> (value);

        if (std::isfinite (ms) && std::abs (ms) < 9.0e18)
            return static_cast<juce::int64> (ms);
    }

    return 0;
}
} // namespace

HolmvaneVersionChecker::HolmvaneVersionChecker (juce::String productCodeToSend, juce::String versionToCheck,
                                                std::function<void()> callbackOnMessageThread,
                                                juce::URL serviceEndpoint, juce::File cacheFolderToUse) :
    juce::Thread ("HolmvaneVersionChecker_" + productCodeToSend),
    productCode (std::move (productCodeToSend)), currentVersion (std::move (versionToCheck)),
    onFinished (std::move (callbackOnMessageThread)), endpoint (std::move (serviceEndpoint)),
    cacheFolder (std::move (cacheFolderToUse))
{
}

HolmvaneVersionChecker::~HolmvaneVersionChecker()
{
    requestStop();
    stopThread (stopTimeoutMs);
}

void HolmvaneVersionChecker::requestStop()
{
    alive->store (false);
    signalThreadShouldExit();

    const juce::ScopedLock lock (streamLock);

    // A blocked read, or the wait for an answer, returns within about a second; a TCP
    // connect in progress only at the connection time-out (see stopTimeoutMs).
    if (currentStream != nullptr)
        currentStream->cancel();
}

namespace
{
/** Checkers retired while their threads were still held by the network library. */
struct RetiredCheckers
{
    std::mutex lock;
    std::vector<std::unique_ptr<HolmvaneVersionChecker>> stillRunning;

    void deleteFinished()
    {
        stillRunning.erase (std::remove_if (stillRunning.begin(), stillRunning.end(),
                                            [] (const auto& checker) { return ! checker->isThreadRunning(); }),
                            stillRunning.end());
    }

    // Unloading the plug-in waits for the last of them: no thread may run code that is gone.
    ~RetiredCheckers() { stillRunning.clear(); }
};

RetiredCheckers& retiredCheckers()
{
    static RetiredCheckers checkers;
    return checkers;
}
} // namespace

void HolmvaneVersionChecker::retire (std::unique_ptr<HolmvaneVersionChecker> checker)
{
    auto& retired = retiredCheckers();
    const std::lock_guard<std::mutex> lock (retired.lock);
    retired.deleteFinished();

    if (checker == nullptr)
        return;

    checker->requestStop();

    if (! checker->waitForThreadToExit (retireTimeoutMs))
        retired.stillRunning.push_back (std::move (checker));
}

int HolmvaneVersionChecker::getNumRetiredStillRunning()
{
    auto& retired = retiredCheckers();
    const std::lock_guard<std::mutex> lock (retired.lock);
    retired.deleteFinished();
    return static_cast<int> (retired.stillRunning.size());
}

juce::URL HolmvaneVersionChecker::getServiceEndpoint()
{
    return juce::URL (juce::String ("https://") + AMBREL_VERSION_SERVICE_HOST + servicePath);
}

juce::File HolmvaneVersionChecker::getDefaultCacheFolder()
{
    return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory).getChildFile ("Holmvane");
}

juce::File HolmvaneVersionChecker::getCacheFile() const
{
    return cacheFolder.getChildFile (productCode + "_version_cache.json");
}

bool HolmvaneVersionChecker::isUpdateAvailable() const { return updateAvailable.load(); }

juce::String HolmvaneVersionChecker::getDownloadUrl() const
{
    const juce::ScopedLock lock (resultLock);
    return downloadUrl;
}

juce::String HolmvaneVersionChecker::getAvailableVersion() const
{
    const juce::ScopedLock lock (resultLock);
    return availableVersion;
}

void HolmvaneVersionChecker::startCheck()
{
    const auto cache = readCache();

    if (isFreshForThisVersion (cache))
    {
        applyResult (cache);
        notifyFinished();
        return;
    }

    startThread (juce::Thread::Priority::background);
}

juce::var HolmvaneVersionChecker::readCache() const
{
    const auto file = getCacheFile();

    if (! file.existsAsFile())
        return {};

    // A pipe or a device reports no size; opening one could block the message thread.
    const auto size = file.getSize();

    if (size <= 0 || size > static_cast<juce::int64> (UntrustedJson::maxBytes))
        return {};

    juce::FileInputStream input (file);

    if (! input.openedOk())
        return {};

    juce::MemoryBlock text;
    input.readIntoMemoryBlock (text, static_cast<juce::pointer_sized_int> (UntrustedJson::maxBytes + 1));

    if (! UntrustedJson::isWithinLimits (text))
        return {};

    return UntrustedJson::parse (text);
}

bool HolmvaneVersionChecker::isFreshForThisVersion (const juce::var& cache) const
{
    if (! isJsonObject (cache))
        return false;

    // Unsigned, so that a time in the future wraps to a huge age and counts as stale.
    const auto nowMs = static_cast<juce::uint64> (juce::Time::currentTimeMillis());
    const auto checkedAtMs = static_cast<juce::uint64> (readMilliseconds (cache.getProperty (keys::checkedAtMs, 0)));

    if (nowMs - checkedAtMs > static_cast<juce::uint64> (cacheLifetimeMs))
        return false;

    return cache.getProperty (keys::checkedAgainstVersion, {}).toString() == currentVersion;
}

void HolmvaneVersionChecker::run()
{
    const auto answer = fetchAnswer();

    // An answer too large or too deeply nested to be a version answer is no answer at all.
    if (! answer.has_value() || threadShouldExit() || ! UntrustedJson::isWithinLimits (*answer))
        return;

    const auto result = UntrustedJson::parse (*answer);

    if (isJsonObject (result))
    {
        applyResult (result);
        writeCache();
    }

    notifyFinished();
}

std::optional<juce::MemoryBlock> HolmvaneVersionChecker::fetchAnswer()
{
    const auto url = endpoint.withParameter ("producto", productCode).withParameter ("version_actual", currentVersion);
    juce::WebInputStream stream (url, false);
    stream.withConnectionTimeout (connectionTimeoutMs);

    {
        const juce::ScopedLock lock (streamLock);

        if (threadShouldExit())
            return std::nullopt;

        currentStream = &stream;
    }

    // With libcurl a refused or reset connection still "connects"; the error and the missing
    // status tell. An error page is not the service's answer.
    const auto connected = stream.connect (nullptr) && ! stream.isError() && isSuccessStatus (stream.getStatusCode());

    juce::MemoryBlock body;

    // One byte more than the limit tells an oversized answer from one that just fits.
    if (connected && ! threadShouldExit())
        stream.readIntoMemoryBlock (body, static_cast<juce::pointer_sized_int> (UntrustedJson::maxBytes + 1));

    // A transfer cut short by a time-out or a reset leaves an error: its partial body is no answer.
    const auto complete = connected && ! stream.isError();

    {
        const juce::ScopedLock lock (streamLock);
        currentStream = nullptr;
    }

    if (! complete || threadShouldExit())
        return std::nullopt;

    return body;
}

void HolmvaneVersionChecker::applyResult (const juce::var& answer)
{
    if (! static_cast<bool> (answer.getProperty (keys::updateAvailable, false)))
    {
        updateAvailable = false;
        return;
    }

    const auto major = static_cast<bool> (answer.getProperty (keys::majorUpdate, false));

    {
        const juce::ScopedLock lock (resultLock);
        availableVersion = answer.getProperty (keys::availableVersion, {}).toString();
        changelog = answer.getProperty (keys::changelog, {}).toString();
        downloadUrl = answer.getProperty (keys::downloadUrl, {}).toString();
    }

    // A reader that sees the flag finds the strings already in place.
    isMajorUpdate = major;
    updateAvailable = true;
}

void HolmvaneVersionChecker::writeCache()
{
    const juce::DynamicObject::Ptr cache (new juce::DynamicObject());
    cache->setProperty (keys::checkedAtMs, juce::Time::currentTimeMillis());
    cache->setProperty (keys::checkedAgainstVersion, currentVersion);
    cache->setProperty (keys::updateAvailable, updateAvailable.load());
    cache->setProperty (keys::majorUpdate, isMajorUpdate.load());

    {
        const juce::ScopedLock lock (resultLock);
        cache->setProperty (keys::availableVersion, availableVersion);
        cache->setProperty (keys::changelog, changelog);
        cache->setProperty (keys::downloadUrl, downloadUrl);
    }

    const auto file = getCacheFile();

    // A cache that cannot be written only means the next opening asks the service again.
    if (file.getParentDirectory().createDirectory())
        file.replaceWithText (juce::JSON::toString (juce::var (cache.get()), false, 15), false, false, "\r\n");
}

void HolmvaneVersionChecker::notifyFinished()
{
    if (onFinished == nullptr)
        return;

    // Dropped by JUCE when there is no message manager or it is shutting down.
    juce::MessageManager::callAsync (
        [callback = onFinished, checkerAlive = alive]
        {
            if (checkerAlive->load())
                callback();
        });
}
