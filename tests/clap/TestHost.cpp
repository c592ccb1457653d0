/*
 * Implements the host side of CLAP for tests as a clap_host whose host_data points back at the
 * TestHost, so each static callback reaches its instance through from(). Callbacks with a thread
 * rule check the calling thread and append a breach line under breachLock; the others count or
 * record what they were asked. The callback request, timers and file descriptors are only stored,
 * and they are served when the test calls idle() on the main thread.
 */
#include "TestHost.h"

#include "PlatformCalls.h"

#include <utility>

namespace ambrel_clap_host
{
namespace
{
// Turns a severity into the word that starts each log line; a value outside the known ones still
// gives a line.
const char* severityName (clap_log_severity severity)
{
    switch (severity)
    {
        case CLAP_LOG_DEBUG:
            return "debug";
        case CLAP_LOG_INFO:
            return "info";
        case CLAP_LOG_WARNING:
            return "warning";
        case CLAP_LOG_ERROR:
            return "error";
        case CLAP_LOG_FATAL:
            return "fatal";
        case CLAP_LOG_HOST_MISBEHAVING:
            return "host misbehaving";
        case CLAP_LOG_PLUGIN_MISBEHAVING:
            return "plugin misbehaving";
        default:
            return "unknown severity";
    }
}
} // namespace

TestHost::TestHost() : mainThread (std::this_thread::get_id())
{
    host.clap_version = CLAP_VERSION;
    host.host_data = this;
    host.name = "Ambrel CLAP test host";
    host.vendor = "Holmvane";
    host.url = "https://oru-audio.example";
    host.version = "1.0.0";
    host.get_extension = extension;
    // Thread-safe by the headers: the plug-in may ask from any thread.
    host.request_restart = [] (const clap_host* h) { ++from (h).restarts; };
    host.request_process = [] (const clap_host*) {};
    // This only sets a flag. The plug-in's on_main_thread runs at the next idle(), and several
    // requests made before then merge into one call.
    host.request_callback = [] (const clap_host* h) { from (h).callbackRequested = true; };
}

void TestHost::requireMainThread (const char* call)
{
    if (isMainThread())
        return;

    // The lock is needed because the breach list is shared with callbacks running on other
    // threads, such as the audio thread.
    std::lock_guard<std::mutex> lock (breachLock);
    breaches.push_back (std::string (call) + " is [main-thread] but was called from another thread");
}

std::vector<std::string> TestHost::threadRuleBreaches() const
{
    std::lock_guard<std::mutex> lock (breachLock);
    return breaches;
}

std::vector<std::string> TestHost::takeLog()
{
    std::lock_guard<std::mutex> lock (breachLock);
    // The log shares breachLock with the breaches. exchange hands over the lines and leaves the
    // list empty, so each line is returned only once.
    return std::exchange (logLines, {});
}

void TestHost::reportPresetLoad (PresetLoadReport report)
{
    // The report is kept even when it came from the wrong thread; the breach is recorded beside
    // it.
    requireMainThread (report.loaded ? "clap_host_preset_load.loaded" : "clap_host_preset_load.on_error");
    presetLoadReports.push_back (std::move (report));
}

std::vector<PresetLoadReport> TestHost::takePresetLoadReports() { return std::exchange (presetLoadReports, {}); }

void TestHost::idle (const clap_plugin* plugin)
{
    requireMainThread ("the host's idle loop");

    // exchange clears the flag in the same step as reading it, so a request made during
    // on_main_thread is kept for the next idle() and not lost.
    if (callbackRequested.exchange (false))
        plugin->on_main_thread (plugin);

    // Timers are walked over a copy because on_timer may register or unregister timers and so
    // change the map mid-loop. Each registered timer fires once per idle() call, whatever its
    // period.
    if (! timers.empty())
        if (const auto* timerSupport =
                static_cast<const clap_plugin_timer_support*> (plugin->get_extension (plugin, CLAP_EXT_TIMER_SUPPORT)))
            for (const auto& timer : std::map<clap_id, uint32_t> (timers))
                timerSupport->on_timer (plugin, timer.first);

    // Only read readiness is polled. On Windows isReadableNow always returns false, so no
    // descriptor fires there.
    if (! fds.empty())
        if (const auto* fdSupport = static_cast<const clap_plugin_posix_fd_support*> (
                plugin->get_extension (plugin, CLAP_EXT_POSIX_FD_SUPPORT)))
            for (const auto& fd : std::map<int, clap_posix_fd_flags_t> (fds))
                if (isReadableNow (fd.first))
                    fdSupport->on_fd (plugin, fd.first, CLAP_POSIX_FD_READ);
}

const void* TestHost::extension (const clap_host*, const char* id)
{
    // These function-local statics are built once and shared by all TestHost instances; each
    // lambda reaches its own host through from(h).
    static const clap_host_thread_check threadCheck {
        [] (const clap_host* h) { return from (h).isMainThread(); },
        [] (const clap_host* h) { return from (h).isAudioThread(); },
    };

    // Logging may come from any thread, so the line is appended under breachLock; a null message
    // is logged as (null).
    static const clap_host_log log { [] (const clap_host* h, clap_log_severity severity, const char* message)
                                     {
                                         auto& self = from (h);
                                         std::lock_guard<std::mutex> lock (self.breachLock);
                                         self.logLines.push_back (std::string (severityName (severity)) + ": "
                                                                  + (message != nullptr ? message : "(null)"));
                                     } };

    static const clap_host_latency latency { [] (const clap_host* h)
                                             {
                                                 from (h).requireMainThread ("clap_host_latency.changed");
                                                 ++from (h).latencyChangeCount;
                                             } };

    static const clap_host_params params {
        [] (const clap_host* h, clap_param_rescan_flags) { from (h).requireMainThread ("clap_host_params.rescan"); },
        [] (const clap_host* h, clap_id, clap_param_clear_flags)
        { from (h).requireMainThread ("clap_host_params.clear"); },
        [] (const clap_host* h)
        {
            // request_flush is the one params call allowed off the main thread, so only a call
            // from the audio thread counts as a breach.
            if (from (h).isAudioThread())
            {
                std::lock_guard<std::mutex> lock (from (h).breachLock);
                from (h).breaches.push_back ("clap_host_params.request_flush is [!audio-thread] but was called "
                                             "from the audio thread");
            }
        },
    };

    static const clap_host_state state { [] (const clap_host* h)
                                         { from (h).requireMainThread ("clap_host_state.mark_dirty"); } };

    // Among the gui calls, request_resize is counted and granted, and show and hide requests are
    // granted without any action.
    static const clap_host_gui gui {
        [] (const clap_host*) {},
        [] (const clap_host* h, uint32_t, uint32_t)
        {
            ++from (h).resizes;
            return true;
        },
        [] (const clap_host*) { return true; },
        [] (const clap_host*) { return true; },
        [] (const clap_host*, bool) {},
    };

    static const clap_host_timer_support timerSupport {
        [] (const clap_host* h, uint32_t periodMs, clap_id* timerId)
        {
            auto& self = from (h);
            self.requireMainThread ("clap_host_timer_support.register_timer");
            *timerId = self.nextTimer++;
            // Ids start at 1 and only increase, so an unregistered id is never handed out again.
            // The period is stored, but idle() does not consult it.
            self.timers[*timerId] = periodMs;
            return true;
        },
        [] (const clap_host* h, clap_id timerId)
        {
            auto& self = from (h);
            self.requireMainThread ("clap_host_timer_support.unregister_timer");
            return self.timers.erase (timerId) == 1;
        },
    };

    static const clap_host_posix_fd_support fdSupport {
        [] (const clap_host* h, int fd, clap_posix_fd_flags_t flags)
        {
            from (h).requireMainThread ("clap_host_posix_fd_support.register_fd");
            // emplace refuses an fd that is already registered, returning false and keeping its
            // first flags.
            return from (h).fds.emplace (fd, flags).second;
        },
        [] (const clap_host* h, int fd, clap_posix_fd_flags_t flags)
        {
            from (h).requireMainThread ("clap_host_posix_fd_support.modify_fd");
            // modify_fd also adds an fd that was never registered.
            from (h).fds[fd] = flags;
            return true;
        },
        [] (const clap_host* h, int fd)
        {
            from (h).requireMainThread ("clap_host_posix_fd_support.unregister_fd");
            return from (h).fds.erase (fd) == 1;
        },
    };

    static const clap_host_preset_load presetLoad {
        [] (const clap_host* h, uint32_t kind, const char* location, const char* key, int32_t, const char* message)
        {
            // Only whether a location was given is kept. A null key or message becomes an empty
            // string, and the OS error code is dropped.
            from (h).reportPresetLoad (
                { false, kind, location != nullptr, key != nullptr ? key : "", message != nullptr ? message : "" });
        },
        [] (const clap_host* h, uint32_t kind, const char* location, const char* key) {
            from (h).reportPresetLoad ({ true, kind, location != nullptr, key != nullptr ? key : "", "" });
        },
    };

    const std::map<std::string, const void*> extensions {
        { CLAP_EXT_THREAD_CHECK, &threadCheck },
        { CLAP_EXT_LOG, &log },
        { CLAP_EXT_LATENCY, &latency },
        { CLAP_EXT_PARAMS, &params },
        { CLAP_EXT_STATE, &state },
        { CLAP_EXT_GUI, &gui },
        { CLAP_EXT_TIMER_SUPPORT, &timerSupport },
        { CLAP_EXT_POSIX_FD_SUPPORT, &fdSupport },
        { CLAP_EXT_PRESET_LOAD, &presetLoad },
    };
    // An unknown id gives null, which tells the plug-in the extension is absent. The map is
    // rebuilt on each call.
    const auto found = extensions.find (id);
    return found != extensions.end() ? found->second : nullptr;
}
} // namespace ambrel_clap_host
