#pragma once

#include <juce_events/juce_events.h>

#include <iostream>

/** A command-line tool that runs as a JUCE application, so that its display connection gets
    JUCE's own X error handling (a bare X server without a window manager lacks atoms that JUCE
    asks about). Subclasses do their work in initialise() and quit when done. */
class ConsoleApplication : public juce::JUCEApplicationBase
{
public:
    const juce::String getApplicationVersion() override { return "1.0.0"; }
    bool moreThanOneInstanceAllowed() override { return true; }
    void anotherInstanceStarted (const juce::String&) override {}
    void suspended() override {}
    void resumed() override {}
    void systemRequestedQuit() override { quit(); }
    void shutdown() override {}

    void unhandledException (const std::exception* e, const juce::String&, int) override
    {
        std::cerr << (e != nullptr ? e->what() : "unknown error") << "\n";
        setApplicationReturnValue (1);
        quit();
    }

    /** Runs an application of the given type; START_JUCE_APPLICATION refuses to build inside a
        plug-in's shared code, and this is what it expands to. */
    template <typename Application>
    static int run (int argc, char* argv[])
    {
        juce::JUCEApplicationBase::createInstance = []() -> juce::JUCEApplicationBase* { return new Application(); };
#if JUCE_WINDOWS
        // JUCE reads the UTF-16 command line itself on Windows.
        juce::ignoreUnused (argc, argv);
        return juce::JUCEApplicationBase::main();
#else
        return juce::JUCEApplicationBase::main (argc, const_cast<const char**> (argv));
#endif
    }
};
