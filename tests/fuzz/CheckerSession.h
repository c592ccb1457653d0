#pragma once

#include "../../update/HolmvaneVersionChecker.h"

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

    /** Starts JUCE with the calling thread as the message thread, through which the checker
        reports, and creates the one session of a fuzzing run; it is removed at exit. */
    static CheckerSession& startForFuzzing();

    /** The file that the session's checks read and write. */
    juce::File getCacheFile() const;

private:
    juce::File cacheFolder;
    juce::File cacheFile;
};
