// The command as users and scripts run it: every mistake is one line and a non-zero exit, no
// saved state can hang it, and a batch gives each file exactly what a render of it alone gives.
// Every run has a time limit, so that a hang fails its case instead of holding up the suite.

#include "FactoryPresets.h"
#include "RenderTestFolder.h"

namespace
{
// Thirty seconds per run; a run that takes longer is killed and reported as not finished.
constexpr int timeLimitMs = 30000;
constexpr auto errorPrefix = "ambrel-render: error: ";

// Keeps finished false and exitCode -1 when the process could not start or was killed, so an
// exit-code check on it fails.
struct Outcome
{
    bool finished = false;
    int exitCode = -1;
    juce::String output; // standard output and error together
};

class RenderCommand : public RenderTestFolder
{
protected:
    // Prepends the renderer's command to the arguments. Output and exit code are read only after
    // the process has ended, and a process that overruns is killed so it does not outlive the
    // test.
    static Outcome runCommand (const juce::StringArray& arguments)
    {
        juce::StringArray command { AMBREL_RENDER_COMMAND };
        command.addArray (arguments);
        juce::ChildProcess process;
        Outcome result;
        if (! process.start (command))
            return result;

        result.finished = process.waitForProcessToFinish (timeLimitMs);
        if (! result.finished)
        {
            process.kill();
            return result;
        }
        result.output = process.readAllProcessOutput();
        result.exitCode = static_cast<int> (process.getExitCode());
        return result;
    }

    // True only for a single line ending in its one newline. For "ambrel-render: error: x\n" the
    // newline's index is length - 1. A second line puts a newline earlier, and a missing newline
    // gives -1.
    static bool isOneErrorLine (const juce::String& output)
    {
        return output.startsWith (errorPrefix) && output.indexOfChar ('\n') == output.length() - 1;
    }

    juce::String path (const juce::String& name) const { return folder.getChildFile (name).getFullPathName(); }
};

// Lets googletest print an Outcome in failure messages, through testing::PrintToString below.
void PrintTo (const Outcome& outcome, std::ostream* out)
{
    *out << (outcome.finished ? "exit " + juce::String (outcome.exitCode) + ": " + outcome.output
                              : "did not end in time");
}
} // namespace

TEST_F (RenderCommand, AnswersEachMistakeWithOneLineAndANonZeroExitAndWritesNothing)
{
    const auto input = path ("in.wav");
    writeInput ("in.wav", 48000.0, 2, 4800);
    folder.getChildFile ("takes.wav").createDirectory();
    // Sixteen-bit stereo takes 2 × 2 = 4 bytes per frame. The file keeps 1000 frames and half of
    // the next one, while its header still promises 4800, which is the expected message.
    cutShort (writeInput ("cut.wav", 48000.0, 2, 4800, 16), 1000, 4);
    // A plain file where --out-dir expects a folder.
    folder.getChildFile ("file-not-folder").replaceWithText ("x");
    const auto output = path ("out.wav");

    struct Case
    {
        juce::StringArray arguments;
        const char* error;
    };
    // Each error is matched as a substring. The preset case checks only the start of the preset
    // list, so the list may grow.
    const std::vector<Case> cases {
        { { input, output, "--tail", "abc" }, "--tail takes a number of seconds, not 'abc'" },
        { { input, output, "--tail", "2s" }, "--tail takes a number of seconds, not '2s'" },
        { { input, output, "--tail", "61" }, "tail must be 0 .. 60 seconds" },
        { { input, output, "--block", "512x" }, "--block takes a whole number, not '512x'" },
        { { input, output, "--block", "64.5" }, "--block takes a whole number, not '64.5'" },
        { { input, output, "--block", "0" }, "block size must be 1 .. 65536" },
        { { input, output, "--bits", "24x" }, "--bits takes a whole number, not '24x'" },
        { { input, output, "--bits", "20" }, "--bits must be 16, 24 or 32" },
        { { input, output, "--jobs", "two" }, "--jobs takes a whole number, not 'two'" },
        { { input, output, "--jobs", "0" }, "--jobs must be 1 .. 256" },
        { { input, output, "--dither", "rpdf" }, "--dither takes none or tpdf, not 'rpdf'" },
        { { input, output, "--set", "CUERPO=3dB" }, "CUERPO takes a number, not '3dB'" },
        { { input, output, "--bits" }, "--bits needs a value" },
        { { input, output, "--loud" }, "unknown option --loud" },
        { { input, output, "--preset", "Tuba" }, "unknown preset 'Tuba' (presets: \"Dreadnought Mic\", " },
        { { path ("takes.wav"), output }, "the input is a folder" },
        { { path ("cut.wav"), output }, "its header promises 4800 frames, the file holds 1000" },
        { { "--out-dir", path ("file-not-folder"), input }, "the output folder is a file" },
    };

    for (const auto& c : cases)
    {
        const auto result = runCommand (c.arguments);
        const auto what = c.arguments.joinIntoString (" ");
        EXPECT_EQ (result.exitCode, 1) << what << "\n" << testing::PrintToString (result);
        EXPECT_TRUE (isOneErrorLine (result.output)) << what << "\n" << result.output;
        EXPECT_TRUE (result.output.contains (c.error)) << what << "\n" << result.output;
        // A refused run must not leave even a partial out.wav.
        EXPECT_FALSE (folder.getChildFile ("out.wav").exists()) << what;
    }
}

// A preset is its settings, applied before any --set, which overrides them.
TEST_F (RenderCommand, APresetRendersAsItsSettingsAndSetOverridesIt)
{
    const auto input = path ("in.wav");
    writeInput ("in.wav", 48000.0, 2, 9600);
    // The last factory preset, run three ways: spelled out as --set options, by its upper-cased
    // name, and without the override.
    const auto& preset = factoryPresets().back();

    juce::StringArray spelledOut { input, path ("spelled-out.wav") };
    for (const auto& setting : preset.settings)
        spelledOut.addArray ({ "--set", setting });
    // CUERPO=5 comes after the preset's own settings, which is the order in which a preset and
    // --set are expected to combine.
    spelledOut.addArray ({ "--set", "CUERPO=5", "--quiet" });

    ASSERT_EQ (runCommand (spelledOut).exitCode, 0);
    ASSERT_EQ (runCommand ({ input, path ("preset.wav"), "--preset", juce::String (preset.name).toUpperCase(), "--set",
                             "CUERPO=5", "--quiet" })
                   .exitCode,
               0);
    ASSERT_EQ (runCommand ({ input, path ("preset-only.wav"), "--preset", preset.name, "--quiet" }).exitCode, 0);

    // Byte-identical output also shows that the preset name is matched without regard to letter
    // case.
    EXPECT_TRUE (folder.getChildFile ("preset.wav").hasIdenticalContentTo (folder.getChildFile ("spelled-out.wav")));
    // The render without CUERPO=5 must differ, which shows that the --set was applied after the
    // preset and not ignored.
    EXPECT_FALSE (folder.getChildFile ("preset-only.wav").hasIdenticalContentTo (folder.getChildFile ("preset.wav")));
}

TEST_F (RenderCommand, EverySavedStateTheFuzzerKnowsGivesARenderOrOneLineWithinSeconds)
{
    const auto input = path ("in.wav");
    writeInput ("in.wav", 48000.0, 2, 4800);
    const auto output = folder.getChildFile ("out.wav");
    const juce::File corpus (AMBREL_STATE_CORPUS);
    // Searches the corpus recursively. The assertion below keeps an empty or missing corpus from
    // passing with no cases.
    const auto states = corpus.findChildFiles (juce::File::findFiles, true);
    ASSERT_FALSE (states.isEmpty()) << corpus.getFullPathName();

    for (const auto& state : states)
    {
        // Removed before each run, so a file left by an earlier state cannot count as this state's
        // render.
        output.deleteFile();
        const auto result = runCommand ({ input, output.getFullPathName(), "--state", state.getFullPathName() });
        const auto name = state.getParentDirectory().getFileName() + "/" + state.getFileName();
        // ASSERT stops at the first hang instead of waiting out the limit again for every
        // remaining state.
        ASSERT_TRUE (result.finished) << name << " did not end within " << timeLimitMs << " ms";

        // A render counts only with exit 0, the file present and a report line that starts with
        // the output path.
        const auto rendered =
            result.exitCode == 0 && output.existsAsFile() && result.output.startsWith (output.getFullPathName() + ": ");
        const auto refused = result.exitCode == 1 && isOneErrorLine (result.output)
                             && result.output.contains ("is not a saved state of this plug-in") && ! output.exists();
        EXPECT_TRUE (rendered || refused) << name << "\n" << testing::PrintToString (result);

        // The states JUCE's parser never returns from must be refused, and the plug-in's own must render.
        if (state.getFileName().endsWith ("never-ends"))
        {
            EXPECT_TRUE (refused) << name;
        }
        if (state.getFileName() == "default" || state.getFileName() == "every-parameter-moved")
        {
            EXPECT_TRUE (rendered) << name;
        }
    }
}

// Seven inputs go in: a.wav, b.aif and sub/c.wav render. bad.wav is unreadable, both d.wav files
// would write onto out/d.wav, and sub/a.wav repeats a name. That gives 3 rendered and 4 failed,
// with exit 1.
TEST_F (RenderCommand, BatchGivesEachFileItsSingleRenderAndReportsFailuresWithoutStopping)
{
    writeInput ("a.wav", 48000.0, 2, 30000);
    writeInput ("b.aif", 44100.0, 1, 20000, 24);
    writeInput ("sub/c.wav", 96000.0, 2, 25000, 16);
    folder.getChildFile ("bad.wav").replaceWithText ("not audio");
    // An input already in the output folder, and another of the same name that would overwrite it.
    const auto inOutput = writeInput ("out/d.wav", 48000.0, 1, 1000);
    writeInput ("sub/d.wav", 48000.0, 1, 1000);
    writeInput ("sub/a.wav", 48000.0, 2, 20000); // a second a.wav, which must not replace the first one's output
    // A snapshot taken before the run, to prove the input inside the output folder is left
    // untouched.
    juce::MemoryBlock inOutputBefore;
    inOutput.loadFileAsData (inOutputBefore);

    // The same options go to the batch and to each single render, so their outputs can be compared
    // byte for byte.
    const juce::StringArray options { "--bits", "16", "--set", "CUERPO=4", "--set", "COMPRESOR=0.5", "--tail", "0.1" };
    auto batch = options;
    batch.addArray ({ "--out-dir", path ("out"), "--jobs", "2", path ("sub/d.wav"), path ("a.wav"), path ("bad.wav"),
                      path ("b.aif"), inOutput.getFullPathName(), path ("sub/c.wav"), path ("sub/a.wav") });
    const auto result = runCommand (batch);
    ASSERT_TRUE (result.finished);
    EXPECT_EQ (result.exitCode, 1) << result.output;
    // Trimmed so the final newline adds no empty line, which leaves the summary as the last line.
    const auto lines = juce::StringArray::fromLines (result.output.trimEnd());
    const auto overwrite =
        errorPrefix + juce::String ("d.wav: the output would overwrite the input: ") + inOutput.getFullPathName();
    // Both d.wav inputs are refused with the same line, since each names out/d.wav as the input
    // that would be overwritten.
    EXPECT_EQ (std::count (lines.begin(), lines.end(), overwrite), 2) << result.output;
    EXPECT_TRUE (lines.contains (errorPrefix + juce::String ("bad.wav: unsupported or unreadable audio file: ")
                                 + path ("bad.wav")))
        << result.output;
    EXPECT_TRUE (
        lines.contains (errorPrefix + juce::String ("a.wav: an earlier input has the same name: ") + path ("a.wav")))
        << result.output;
    EXPECT_EQ (lines[lines.size() - 1], "rendered 3 of 7 files into " + path ("out") + ", 4 failed");

    juce::MemoryBlock inOutputAfter;
    inOutput.loadFileAsData (inOutputAfter);
    EXPECT_EQ (inOutputAfter, inOutputBefore);
    EXPECT_FALSE (folder.getChildFile ("out/bad.wav").exists());

    // Each good input is rendered alone and compared with its batch output. Outputs are looked up
    // by file name alone, so sub/c.wav is expected at out/c.wav. Running two jobs at once must not
    // change a byte.
    for (const auto* name : { "a.wav", "b.aif", "sub/c.wav" })
    {
        const auto single = folder.getChildFile ("single").getChildFile (juce::File (path (name)).getFileName());
        single.getParentDirectory().createDirectory();
        auto arguments = juce::StringArray { path (name), single.getFullPathName() };
        arguments.addArray (options);
        ASSERT_EQ (runCommand (arguments).exitCode, 0) << name;
        const auto batched = folder.getChildFile ("out").getChildFile (single.getFileName());
        EXPECT_TRUE (batched.hasIdenticalContentTo (single)) << name;
    }
}

TEST_F (RenderCommand, WarnsOfClippingWithTheCountThePeakAndTheSettingThatAvoidsIt)
{
    // Bypassed, the output is the input: two samples at twice full scale (+6.02 dBFS).
    juce::AudioBuffer<float> loud (1, 4800);
    loud.clear();
    loud.setSample (0, 10, 2.0f);
    loud.setSample (0, 20, -2.0f);
    // Written as 32-bit float so the samples beyond full scale survive in the input file.
    const auto input = writeFile ("loud.wav", loud, 48000.0, 32).getFullPathName();

    // --quiet leaves only the warning in the output. The peak of 2.0 is 20·log10(2) ≈ 6.02 dB,
    // shown as +6.0. The advised 6.1 dB is no less than the 6.02 dB excess.
    const auto clipped = runCommand ({ input, path ("out.wav"), "--set", "BYPASS=On", "--quiet" });
    EXPECT_EQ (clipped.exitCode, 0);
    EXPECT_EQ (clipped.output,
               "ambrel-render: warning: out.wav: 2 samples beyond full scale were clipped, peak "
               "+6.0 dBFS; lower OUT_GAIN by 6.1 dB or more, or write 32-bit float WAV with --bits 32\n");

    // A 32-bit float output can hold +6 dBFS, so nothing is clipped and the output is empty.
    const auto floatOutput = runCommand ({ input, path ("out.wav"), "--set", "BYPASS=On", "--quiet", "--bits", "32" });
    EXPECT_EQ (floatOutput.exitCode, 0);
    EXPECT_EQ (floatOutput.output, "");
}
