// Every factory preset as a host finds it (the VST3 preset files, the LV2 bundle's presets) must
// sound exactly as ambrel-render --preset with the same name.
#include "BuiltPlugin.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <gtest/gtest.h>

namespace
{
// Also the rate written into the input file, so the renderer and the plug-in run at the same rate.
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;
// Half a second at 48000 Hz.
constexpr int numFrames = 24000;
// The hosted output is shifted by this many samples; played drops them from the front so it lines
// up with the renderer's latency-compensated output.
constexpr int latency = 8;

using hosting::PluginFormat;

juce::Array<juce::File> vst3PresetFiles()
{
    // The VST3 preset files also supply the preset names both tests check against the renderer.
    auto files = juce::File (AMBREL_VST3_PRESET_DIR).findChildFiles (juce::File::findFiles, false, "*.vstpreset");
    files.sort();
    return files;
}

/** Plucked-like bursts over a low tone, different on the two channels. */
juce::AudioBuffer<float> testInput()
{
    juce::AudioBuffer<float> input (2, numFrames);
    // A fixed seed makes the noise, and so every reference, the same on each run.
    juce::Random random (7);
    for (int i = 0; i < numFrames; ++i)
    {
        const auto t = static_cast<float> (i) / static_cast<float> (sampleRate);
        // The envelope restarts every 0.125 s and decays from 1 to about 0.37 (e^-1) by the end of
        // each period.
        const auto envelope = std::exp (-8.0f * std::fmod (t, 0.125f));
        const auto tone = 0.2f * std::sin (juce::MathConstants<float>::twoPi * 98.0f * t);
        input.setSample (0, i, tone + 0.3f * envelope * (random.nextFloat() * 2.0f - 1.0f));
        input.setSample (1, i, 0.7f * tone + 0.2f * envelope * (random.nextFloat() * 2.0f - 1.0f));
    }
    return input;
}

class FactoryPresets : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        folder = std::make_unique<juce::TemporaryFile>();
        ASSERT_TRUE (folder->getFile().createDirectory());
        // Kept in a static member so played can feed the same samples the renderer reads from the
        // file.
        input = testInput();
        juce::WavAudioFormat wav;
        std::unique_ptr<juce::AudioFormatWriter> writer (
            wav.createWriterFor (new juce::FileOutputStream (inputFile()), sampleRate, 2, 32, {}, 0));
        ASSERT_NE (writer, nullptr);
        writer->writeFromAudioSampleBuffer (input, 0, numFrames);
    }

    static void TearDownTestSuite() { folder.reset(); }

    static juce::File inputFile() { return folder->getFile().getChildFile ("input.wav"); }

    /** What ambrel-render --preset writes for the test input (latency compensated). */
    static juce::AudioBuffer<float> rendered (const juce::String& presetName)
    {
        // Every call writes the same file, replacing the previous preset's render.
        const auto output = folder->getFile().getChildFile ("rendered.wav");
        juce::ChildProcess renderer;
        EXPECT_TRUE (renderer.start (juce::StringArray { AMBREL_RENDERER, inputFile().getFullPathName(),
                                                         output.getFullPathName(), "--preset", presetName, "--bits",
                                                         "32", "--quiet" }));
        // Reads until the process ends, so the exit code below is final.
        const auto messages = renderer.readAllProcessOutput();
        EXPECT_EQ (renderer.getExitCode(), 0u) << messages;

        juce::AudioFormatManager formats;
        formats.registerBasicFormats();
        std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (output));
        // Starts as silence so a missing or unreadable render yields zeros, which then fail the
        // comparison instead of crashing.
        juce::AudioBuffer<float> result (2, numFrames);
        result.clear();
        if (reader != nullptr)
            reader->read (&result, 0, numFrames, 0, true, true);
        return result;
    }

    /** The plug-in's output for the test input from a fresh preparation, with the latency taken
        off: the input runs on in silence to the end of the block that holds its last frame. */
    static juce::AudioBuffer<float> played (hosting::PluginUnderTest& plugin)
    {
        // Rounds up to whole blocks: (24000 + 8 + 511) / 512 = 47 blocks, 24064 frames, enough to
        // hold the input plus the latency.
        const auto blocks = (numFrames + latency + blockSize - 1) / blockSize;
        juce::AudioBuffer<float> padded (2, blocks * blockSize);
        padded.clear();
        juce::AudioBuffer<float> result (2, numFrames);
        for (int ch = 0; ch < 2; ++ch)
            padded.copyFrom (ch, 0, input, ch, 0, numFrames);
        const auto output = plugin.renderFresh (padded, sampleRate, blockSize);
        for (int ch = 0; ch < 2; ++ch)
            result.copyFrom (ch, 0, output, ch, latency, numFrames);
        return result;
    }

    static void expectIdentical (const juce::AudioBuffer<float>& hosted, const juce::AudioBuffer<float>& reference)
    {
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < numFrames; ++i)
                ASSERT_EQ (hosted.getSample (ch, i), reference.getSample (ch, i))
                    << "channel " << ch << ", frame " << i;
    }

    std::unique_ptr<hosting::PluginUnderTest> open (PluginFormat format) { return openBuiltPlugin (loader, format); }

    hosting::PluginLoader loader;
    static inline std::unique_ptr<juce::TemporaryFile> folder;
    static inline juce::AudioBuffer<float> input;
};
} // namespace

TEST_F (FactoryPresets, Vst3PresetFilesSoundAsTheRendererPresets)
{
    const auto files = vst3PresetFiles();
    ASSERT_FALSE (files.isEmpty()) << "no .vstpreset files in " << AMBREL_VST3_PRESET_DIR;

    for (const auto& file : files)
    {
        SCOPED_TRACE (file.getFileName());
        // A new instance for each file, so nothing from the previous preset carries over.
        auto plugin = open (PluginFormat::vst3);
        ASSERT_NE (plugin, nullptr);

        juce::MemoryBlock presetData;
        ASSERT_TRUE (file.loadFileAsData (presetData));
        struct Loader : juce::ExtensionsVisitor
        {
            // The preset is applied through the VST3 client the host sees; loaded records whether
            // setPreset accepted it.
            void visitVST3Client (const VST3Client& client) override { loaded = client.setPreset (data); }
            juce::MemoryBlock data;
            bool loaded = false;
        } presetLoader;
        presetLoader.data = presetData;
        plugin->instance().getExtensions (presetLoader);
        ASSERT_TRUE (presetLoader.loaded);

        expectIdentical (played (*plugin), rendered (file.getFileNameWithoutExtension()));
    }
}

TEST_F (FactoryPresets, Lv2PresetsCarryTheSameNamesAndSoundAsTheRendererPresets)
{
    auto plugin = open (PluginFormat::lv2);
    ASSERT_NE (plugin, nullptr);
    auto& instance = plugin->instance();
    juce::StringArray lv2Names;
    // The LV2 presets appear as programs, so their names are gathered to look each one up by name.
    for (int program = 0; program < instance.getNumPrograms(); ++program)
        lv2Names.add (instance.getProgramName (program));

    // Driven by the VST3 file names, so each VST3 preset needs an LV2 program of the same name;
    // extra LV2 programs are not checked.
    for (const auto& file : vst3PresetFiles())
    {
        const auto name = file.getFileNameWithoutExtension();
        SCOPED_TRACE (name);
        const auto program = lv2Names.indexOf (name);
        ASSERT_GE (program, 0) << "the LV2 bundle has no preset named " << name;

        // One instance serves all presets; played starts each render from a fresh preparation.
        instance.setCurrentProgram (program);
        expectIdentical (played (*plugin), rendered (name));
    }
}
