#pragma once

#include <juce_events/juce_events.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

// The entry points that libFuzzer calls: once at start, then once per input.
extern "C" int LLVMFuzzerInitialize (int* argc, char*** argv);
extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size);

namespace fuzz_support
{
/** Starts JUCE's message manager on the fuzzing thread, which becomes the message thread, for
    the rest of the process. It is never shut down: at exit JUCE's shutdown would run after some
    of JUCE's own statics are gone. */
inline void startJuce() { juce::initialiseJuce_GUI(); }

/** Stops the run when a property of the program does not hold; libFuzzer keeps the input
    that broke it as a crash file. */
inline void require (bool holds, const char* property)
{
    if (holds)
        return;

    std::fprintf (stderr, "Property broken: %s\n", property);
    std::abort();
}
} // namespace fuzz_support
