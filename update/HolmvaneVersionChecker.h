#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

/** Finds out, without blocking the user interface or the audio, whether a newer version of the
    plug-in is available and where to download it.

    It asks the Holmvane version service over HTTPS on its own thread, once, and keeps the answer
    for a day in a small JSON cache file, so most editor openings need no network traffic.
    Completion is reported on the message thread through onFinished; a failed check leaves no
    trace and the next checker tries again.
*/
class HolmvaneVersionChecker : public juce::Thread
{
public:
    static constexpr juce::int64 cacheLifetimeMs = 24 * 60 * 60 * 1000;
    static constexpr int connectionTimeoutMs = 8000;

    /** How long closing the editor may wait for the check to end. */
    static constexpr int retireTimeoutMs = 2000;

    /** A cancelled request returns within about a second. A TCP connect still in progress cannot
        be interrupted through libcurl, JUCE's backend on Linux, and returns only at the connection
        time-out; waiting for it is better than killing a thread inside the network library, which
        takes the host down with it. */
    static constexpr int stopTimeoutMs = connectionTimeoutMs + 2000;

    /** The endpoint and the cache folder are for tests; the plug-in passes only the first three. */
    HolmvaneVersionChecker (juce::String productCodeToSend, juce::String versionToCheck,
                            std::function<void()> callbackOnMessageThread,
                            juce::URL serviceEndpoint = getServiceEndpoint(),
                            juce::File cacheFolderToUse = getDefaultCacheFolder());

    /** Cancels a request in flight and stops the thread; callbacks already posted do nothing. */
    ~HolmvaneVersionChecker() override;

    /** Ends a checker without holding the message thread for more than retireTimeoutMs: the request
        is cancelled and callbacks are dropped at once. A thread that the network library does not
        let go of in that time (a TCP connect in progress) finishes on its own; its checker is
        deleted once it has, at the latest when the plug-in is unloaded. */
    static void retire (std::unique_ptr<HolmvaneVersionChecker> checker);

    /** Retired checkers whose threads have not finished yet. */
    static int getNumRetiredStillRunning();

    /** Answers at once from a fresh cache written for this version, or starts the request thread.
        Call once, on the message thread. */
    void startCheck();

    /** Where the last answer is kept; touches nothing on disk. */
    juce::File getCacheFile() const;

    bool isUpdateAvailable() const;
    juce::String getDownloadUrl() const;

    /** The newer version's number as the service gave it; empty until an update is known. */
    juce::String getAvailableVersion() const;

    /** The maker's service; its host is chosen when the plug-in is built. */
    static juce::URL getServiceEndpoint();

    /** The "Holmvane" folder in the user's application-data directory. */
    static juce::File getDefaultCacheFolder();

private:
    void run() override;

    /** Marks the checker gone for posted callbacks, asks the thread to exit and cancels the request. */
    void requestStop();

    /** The body of a complete, successful answer, or nothing when there is none to use. */
    std::optional<juce::MemoryBlock> fetchAnswer();

    /** The cache file's value, or void when it is missing or not fit to read. */
    juce::var readCache() const;
    bool isFreshForThisVersion (const juce::var& cache) const;
    void writeCache();

    void applyResult (const juce::var& answer);
    void notifyFinished();

    const juce::String productCode;
    const juce::String currentVersion;
    const std::function<void()> onFinished;

    std::atomic<bool> updateAvailable { false };
    std::atomic<bool> isMajorUpdate { false };

    juce::String availableVersion;
    juce::String changelog;
    juce::String downloadUrl;

    juce::CriticalSection resultLock;
    juce::CriticalSection streamLock;
    juce::WebInputStream* currentStream = nullptr;

    const std::shared_ptr<std::atomic<bool>> alive = std::make_shared<std::atomic<bool>> (true);

    const juce::URL endpoint;
    const juce::File cacheFolder;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HolmvaneVersionChecker)
};
