// The plug-in's update check as the editor runs it, built for Windows so that a Wine test can
// point it at a service on the loopback interface: product "ORU", this build's version, the cache
// in the default folder (JUCE's user application-data folder). Prints what the editor's update
// notice would go by, and the cache file's path.
// Usage: update_probe SERVICE_URL

#include "../../update/HolmvaneVersionChecker.h"
#include "MessagePump.h"

#include <iostream>

int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::cerr << "usage: update_probe SERVICE_URL\n";
        return 2;
    }

    const juce::ScopedJuceInitialiser_GUI juceInitialiser;
    bool finished = false;
    HolmvaneVersionChecker checker (
        "ORU", JucePlugin_VersionString, [&finished] { finished = true; },
        juce::URL (juce::String (juce::CharPointer_UTF8 (argv[1]))));
    checker.startCheck();

    hosting::pumpMessagesUntil ([&] { return finished || ! checker.isThreadRunning(); }, 30000);
    // A completion posted as the thread ended runs in this last turn.
    hosting::pumpMessagesFor (100);

    std::cout << "finished: " << (finished ? "yes" : "no") << "\n"
              << "update available: " << (checker.isUpdateAvailable() ? "yes" : "no") << "\n"
              << "download address: " << checker.getDownloadUrl() << "\n"
              << "cache file: " << checker.getCacheFile().getFullPathName() << "\n";
    return finished ? 0 : 1;
}
