#pragma once

#include <clap/clap.h>

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace ambrel_clap_host
{
/** What the plug-in told the host through preset-load: a preset loaded, or a load it refused. */
struct PresetLoadReport
{
    bool loaded;
    uint32_t locationKind;
    bool hasLocation;
    std::string loadKey; // empty when null
    std::string message; // the refusal's reason
};

/** Our side of a CLAP plug-in's conversation with its host. The thread that creates it is the
    main thread; processing runs on a thread of its own (runOnAudioThread). Every call the plug-in
    makes into the host is checked against the thread the CLAP headers allow it on, and a breach is
    kept, naming the call, for the tests to report. Timers and file descriptors the plug-in
    registers are served by idle(), on the main thread, as a host's event loop would. */
class TestHost
{
public:
    TestHost();

    const clap_host* clap() const { return &host; }

    /** Runs fn on a new thread that the host names as its audio thread, and waits for it. */
    template <typename Function>
    void runOnAudioThread (Function&& fn)
    {
        std::thread audio (
            [&]
            {
                audioThread = std::this_thread::get_id();
                fn();
                audioThread = std::thread::id();
            });
        audio.join();
    }

    /** Tells the plug-in the host has time: its main-thread callback if asked for, its timers
        and its file descriptors that are ready. Main thread only. */
    void idle (const clap_plugin* plugin);

    /** The thread-rule breaches seen so far, one line each. */
    std::vector<std::string> threadRuleBreaches() const;

    /** What the plug-in logged through the host since the last call, one line each: among it the
        plug-in's own complaints about the host's misbehaviour. */
    std::vector<std::string> takeLog();

    /** The preset-load reports since the last call. */
    std::vector<PresetLoadReport> takePresetLoadReports();

    int restartRequests() const { return restarts; }
    int latencyChanges() const { return latencyChangeCount; }
    int resizeRequests() const { return resizes; }
    bool isMainThread() const { return std::this_thread::get_id() == mainThread; }
    bool isAudioThread() const { return std::this_thread::get_id() == audioThread.load(); }

private:
    void requireMainThread (const char* call);
    void reportPresetLoad (PresetLoadReport report);
    static TestHost& from (const clap_host* host) { return *static_cast<TestHost*> (host->host_data); }
    static const void* extension (const clap_host* host, const char* id);

    clap_host host {};
    const std::thread::id mainThread;
    std::atomic<std::thread::id> audioThread {};

    mutable std::mutex breachLock;
    std::vector<std::string> breaches;
    std::vector<std::string> logLines;
    std::vector<PresetLoadReport> presetLoadReports;

    std::atomic<bool> callbackRequested { false };
    std::atomic<int> restarts { 0 };
    int latencyChangeCount = 0;
    int resizes = 0;

    std::map<clap_id, uint32_t> timers; // id -> period in ms
    clap_id nextTimer = 1;
    std::map<int, clap_posix_fd_flags_t> fds;
};
} // namespace ambrel_clap_host
