#pragma once

#include "PluginUnderTest.h"

#include <atomic>
#include <thread>

namespace validation
{
/** A tone through a prepared plug-in on a thread of its own, at real-time pace, the way a host
    keeps playing while its user opens and resizes the plug-in's window. */
class BackgroundAudio
{
public:
    explicit BackgroundAudio (hosting::PluginUnderTest& plugin);
    ~BackgroundAudio();

    /** Stops the thread; the counts are final afterwards. */
    void stop();

    int blocksProcessed() const { return blocks.load(); }
    int nonFiniteSamples() const { return nonFinite.load(); }

private:
    void play();

    hosting::PluginUnderTest& plugin;
    std::atomic<bool> running { true };
    std::atomic<int> blocks { 0 }, nonFinite { 0 };
    std::thread thread;
};
} // namespace validation
