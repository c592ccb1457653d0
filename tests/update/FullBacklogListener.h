#pragma once

#include <juce_core/juce_core.h>

#include <vector>

/** A loopback port whose listen queue is full and never drained: the kernel drops every further
    connection attempt, so a client's TCP connect hangs as it would towards an unreachable host. */
class FullBacklogListener
{
public:
    FullBacklogListener();
    ~FullBacklogListener();

    /** "http://127.0.0.1:<port>/api/check_version.php" */
    juce::URL getEndpoint() const;

    /** True once the queue is full and a further connection attempt has been seen to hang. */
    bool isBlocking() const { return blocking; }

private:
    int listenerHandle = -1;
    int port = 0;
    std::vector<int> queuedHandles;
    bool blocking = false;

    JUCE_DECLARE_NON_COPYABLE (FullBacklogListener)
};
