// Every factory preset as a host finds it (the VST3 preset files, the LV2 bundle's presets) must
// sound exactly as ambrel-render --preset with the same name.
#include "MessagePump.h"
#include "PluginLoader.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <gtest/gtest.h>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;
constexpr int numFrames = 24000;
constexpr int latency = 8;

using hosting::PluginFormat;

juce::Array<juce::File> vst3PresetFiles()
{
    auto files = juce::File (AMBREL_VST3_PRESET_DIR).findChildFiles (juce::File::findFiles, false, "*.vstpreset");
    files.sort();
    return files;
}

/** Plucked-like bursts over a low tone, different on the two channels. */
juce::AudioBuffer<float> testInput()
{
    juce::AudioBuffer<float> input (2, numFrames);
    juce::Random random (7);
    for (int i = 0; i < numFrames; ++i)
    {
        const auto t = static_cast<float> (i) / static_cast<float> (sampleRate);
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
        const auto output = folder->getFile().getChildFile ("rendered.wav");
        juce::ChildProcess renderer;
        EXPECT_TRUE (renderer.start (juce::StringArray { AMBREL_RENDERER, inputFile().getFullPathName(),
                                                         output.getFullPathName(), "--preset", presetName, "--bits",
                                                         "32", "--quiet" }));
        const auto messages = renderer.readAllProcessOutput();
        EXPECT_EQ (renderer.getExitCode(), 0u) << messages;

        juce::AudioFormatManager formats;
        formats.registerBasicFormats();
        std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (output));
        juce::AudioBuffer<float> result (2, numFrames);
        result.clear();
        if (reader != nullptr)
            reader->read (&result, 0, numFrames, 0, true, true);
        return result;
    }

    /** The instance's output for the test input, with the latency taken off. */
    static juce::AudioBuffer<float> played (juce::AudioPluginInstance& instance)
    {
        instance.prepareToPlay (sampleRate, blockSize);
        juce::AudioBuffer<float> result (2, numFrames);
        juce::AudioBuffer<float> block (2, blockSize);
        juce::MidiBuffer midi;

        for (int start = 0; start < numFrames + latency; start += blockSize)
        {
            block.clear();
            for (int ch = 0; ch < 2; ++ch)
                if (start < numFrames)
                    block.copyFrom (ch, 0, input, ch, start, juce::jmin (blockSize, numFrames - start));
            instance.processBlock (block, midi);

            for (int i = 0; i < blockSize; ++i)
                if (const auto frame = start + i - latency; frame >= 0 && frame < numFrames)
                    for (int ch = 0; ch < 2; ++ch)
                        result.setSample (ch, frame, block.getSample (ch, i));
        }

        instance.releaseResources();
        return result;
    }

    static void expectIdentical (const juce::AudioBuffer<float>& hosted, const juce::AudioBuffer<float>& reference)
    {
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < numFrames; ++i)
                ASSERT_EQ (hosted.getSample (ch, i), reference.getSample (ch, i))
                    << "channel " << ch << ", frame " << i;
    }

    std::unique_ptr<juce::AudioPluginInstance> load (PluginFormat format)
    {
        const auto vst3Bundle =
            juce::File (AMBREL_VST3_BINARY).getParentDirectory().getParentDirectory().getParentDirectory();
        const hosting::PluginLocation location {
            format, format == PluginFormat::vst3 ? vst3Bundle : juce::File (AMBREL_LV2_BINARY).getParentDirectory(),
            AMBREL_LV2_URI
        };
        juce::String error;
        auto instance = loader.load (location, sampleRate, blockSize, error);
        EXPECT_NE (instance, nullptr) << error;
        return instance;
    }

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
        auto instance = load (PluginFormat::vst3);
        ASSERT_NE (instance, nullptr);

        juce::MemoryBlock presetData;
        ASSERT_TRUE (file.loadFileAsData (presetData));
        struct Loader : juce::ExtensionsVisitor
        {
            void visitVST3Client (const VST3Client& client) override { loaded = client.setPreset (data); }
            juce::MemoryBlock data;
            bool loaded = false;
        } presetLoader;
        presetLoader.data = presetData;
        instance->getExtensions (presetLoader);
        ASSERT_TRUE (presetLoader.loaded);

        expectIdentical (played (*instance), rendered (file.getFileNameWithoutExtension()));
    }
}

TEST_F (FactoryPresets, Lv2PresetsCarryTheSameNamesAndSoundAsTheRendererPresets)
{
    auto instance = load (PluginFormat::lv2);
    ASSERT_NE (instance, nullptr);
    juce::StringArray lv2Names;
    for (int program = 0; program < instance->getNumPrograms(); ++program)
        lv2Names.add (instance->getProgramName (program));

    for (const auto& file : vst3PresetFiles())
    {
        const auto name = file.getFileNameWithoutExtension();
        SCOPED_TRACE (name);
        const auto program = lv2Names.indexOf (name);
        ASSERT_GE (program, 0) << "the LV2 bundle has no preset named " << name;

        instance->setCurrentProgram (program);
        expectIdentical (played (*instance), rendered (name));
    }
}
