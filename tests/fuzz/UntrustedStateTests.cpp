// Saved states from the state fuzzer, and from following up what it found. JUCE's XML parser
// reads past the end of text that is not valid UTF-8, loops without end on a processing
// instruction followed by text (also one it reaches after giving up on an unquoted attribute
// value, inside what looks like a quoted one), and recurses once per nesting level; a host that
// restores such a project must not crash or hang, so the processor has to refuse these states
// before the parser sees them.
//
// Every restore runs in a child process with a watchdog: a hang or a crash fails its own case
// instead of stalling or ending the whole run.

#include "../../processor/PluginProcessor.h"
#include "IsolatedUser.h"
#include "ProcessorHarness.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>
#include <thread>

namespace
{
constexpr auto restoreTimeLimit = std::chrono::seconds (10);
constexpr int restoredWidth = 900;
constexpr float restoredInputGainDb = 5.0f;

// Deeper than any thread's stack takes at one parser frame per level.
constexpr int hostileNestingDepth = 1000000;

const std::string declaration = R"(<?xml version="1.0" encoding="UTF-8"?> )";

/** A state that restores an input gain of 5 dB and a 900 pixel editor, with extra text inside it. */
std::string stateWith (const std::string& extra)
{
    return declaration + R"(<PARAMETERS editorWidth="900">)" + extra
           + R"(<PARAM id="IN_GAIN" value="5.0"/></PARAMETERS>)";
}

std::string nested (int depth)
{
    std::string text;
    for (int i = 0; i < depth; ++i)
        text += "<a>";
    return text;
}

/** Ends the child; it ran main afresh, so it has a temporary home of its own to remove. */
[[noreturn]] void exitChild (int code)
{
    test_support::endUserIsolation();
    std::_Exit (code);
}

/** Restores the state into a new processor and exits with 0 when the outcome is the expected
    one, 1 when it is not, and 3 when the restore does not return in time. */
[[noreturn]] void restoreAndExit (const juce::MemoryBlock& state, bool shouldRestore)
{
    std::thread (
        []
        {
            std::this_thread::sleep_for (restoreTimeLimit);
            std::fputs ("the restore did not return\n", stderr);
            exitChild (3);
        })
        .detach();

    AmbrelAcousticAudioProcessor processor;
    processor.setStateInformation (state.getData(), static_cast<int> (state.getSize()));

    const auto inputGainDb = processor.apvts.getRawParameterValue ("IN_GAIN")->load();
    const auto width = processor.editorWidth.load();
    const auto restored = std::abs (inputGainDb - restoredInputGainDb) < 0.01f && width == restoredWidth;
    const auto untouched = inputGainDb == 0.0f && width == AmbrelAcousticAudioProcessor::defaultEditorWidth;

    exitChild ((shouldRestore ? restored : untouched) ? 0 : 1);
}

struct UntrustedCase
{
    const char* name;
    std::string text;
    bool restores;
};

void PrintTo (const UntrustedCase& untrusted, std::ostream* out) { *out << untrusted.name; }

class UntrustedState : public ::testing::TestWithParam<UntrustedCase>
{
};
} // namespace

TEST_P (UntrustedState, RestoreReturnsAndTakesAWellFormedStateOnly)
{
    // The child starts afresh from main, so the processor's threads do not meet fork().
    GTEST_FLAG_SET (death_test_style, "threadsafe");

    EXPECT_EXIT (restoreAndExit (test_support::stateEnvelope (GetParam().text), GetParam().restores),
                 ::testing::ExitedWithCode (0), "")
        << (GetParam().restores ? "the state should restore" : "the state should be ignored");
}

INSTANTIATE_TEST_SUITE_P (
    SavedState, UntrustedState,
    ::testing::Values (UntrustedCase { "WellFormed", stateWith (""), true },
                       UntrustedCase { "InvalidUtf8InAnAttribute",
                                       declaration + "<PARAMETERS editorWidth=\"900\" note=\"\xC3\x28\">"
                                           + R"(<PARAM id="IN_GAIN" value="5.0"/></PARAMETERS>)",
                                       false },
                       UntrustedCase { "InvalidUtf8AtTheEnd", stateWith ("") + "\xFF", false },
                       UntrustedCase { "ProcessingInstructionThenText", stateWith ("<?x?>a"), false },
                       UntrustedCase { "ProcessingInstructionAfterAnUnquotedValue",
                                       stateWith (R"(<PARAM a=x"<?x?>b"/>)"), false },
                       UntrustedCase { "DeepNesting", stateWith (nested (hostileNestingDepth)), false }),
    [] (const auto& testCase) { return std::string (testCase.param.name); });
