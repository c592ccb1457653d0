#pragma once

#include "../../update/HolmvaneVersionChecker.h"

#include <string>

/** One version check for "ORU" 1.0.0, run to its end on the calling (message) thread, with its
    cache in a private temporary folder that the session creates and removes. */
class CheckerSession
{
public:
    struct Outcome
    {
        int callbacks = 0;
        bool updateAvailable = false;
        juce::String downloadUrl;
    };

    CheckerSession();
    ~CheckerSession();

    CheckerSession (const CheckerSession&) = delete;
    CheckerSession& operator= (const CheckerSession&) = delete;

    /** Starts a check against the endpoint, waits for its thread and runs the callbacks it posted. */
    Outcome check (const juce::URL& endpoint) const;

    /** The file that the session's checks read and write. */
    juce::File getCacheFile() const;

private:
    juce::File cacheFolder;
};
