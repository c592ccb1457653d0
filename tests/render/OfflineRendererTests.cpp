#include "../../processor/PluginProcessor.h"
#include "OfflineRenderer.h"
#include "TestSignals.h"

#include <gtest/gtest.h>

namespace
{
class Renderer : public testing::Test
{
protected:
    void SetUp() override { folder.createDirectory(); }
    void TearDown() override { folder.deleteRecursively(); }

    /** Writes a float WAV (or AIFF) of a test signal with an impulse on the very last frame. */
    juce::File writeInput (const juce::String& name, double rate, int numChannels, int numFrames)
    {
        juce::AudioBuffer<float> buffer (numChannels, numFrames);
        for (int ch = 0; ch < numChannels; ++ch)
        {
            const auto sine = test_signals::sine (330.0 + 110.0 * ch, rate, numFrames, 0.3f);
            buffer.copyFrom (ch, 0, sine.data(), numFrames);
            buffer.setSample (ch, numFrames - 1, 0.9f);
        }
        return writeFile (name, buffer, rate, 32);
    }

    juce::File writeFile (const juce::String& name, const juce::AudioBuffer<float>& buffer, double rate, int bits)
    {
        const auto file = folder.getChildFile (name);
        file.deleteFile(); // an output stream appends to an existing file
        std::unique_ptr<juce::AudioFormat> format;
        if (file.hasFileExtension ("wav"))
            format = std::make_unique<juce::WavAudioFormat>();
        else
            format = std::make_unique<juce::AiffAudioFormat>();
        auto stream = file.createOutputStream();
        std::unique_ptr<juce::AudioFormatWriter> writer (
            format->createWriterFor (stream.get(), rate, (unsigned int) buffer.getNumChannels(), bits, {}, 0));
        stream.release();
        writer->writeFromAudioSampleBuffer (buffer, 0, buffer.getNumSamples());
        return file;
    }

    static juce::AudioBuffer<float> read (const juce::File& file, double* rate = nullptr)
    {
        juce::AudioFormatManager formats;
        formats.registerBasicFormats();
        std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (file));
        if (reader == nullptr)
            return {};
        juce::AudioBuffer<float> buffer ((int) reader->numChannels, (int) reader->lengthInSamples);
        reader->read (&buffer, 0, buffer.getNumSamples(), 0, true, true);
        if (rate != nullptr)
            *rate = reader->sampleRate;
        return buffer;
    }

    juce::Result render (OfflineRenderer::Settings settings)
    {
        return OfflineRenderer::render (settings, report);
    }

    OfflineRenderer::Settings settingsFor (const juce::File& input, const juce::String& outputName)
    {
        OfflineRenderer::Settings settings;
        settings.input = input;
        settings.output = folder.getChildFile (outputName);
        settings.bitDepth = 32;
        return settings;
    }

    juce::File folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                            .getChildFile ("ambrel-render-tests-" + juce::Uuid().toString());
    OfflineRenderer::Report report;
};
} // namespace

TEST_F (Renderer, BypassedOutputEqualsTheInputSampleForSampleAtAnyRateAndBlockSize)
{
    // Full bypass plays the dry path: after latency compensation it is the input itself, including
    // the impulse on the last frame, so the output is aligned and the end is not cut.
    for (const auto& [rate, channels, block] : std::vector<std::tuple<double, int, int>> {
             { 44100.0, 2, 512 }, { 48000.0, 1, 1 }, { 96000.0, 2, 333 }, { 22050.0, 1, 4096 } })
    {
        const auto input = writeInput ("in.wav", rate, channels, 7001);
        auto settings = settingsFor (input, "out.wav");
        settings.assignments = { "BYPASS=On" };
        settings.blockSize = block;
        ASSERT_TRUE (render (settings).wasOk());

        double outputRate = 0.0;
        const auto in = read (input);
        const auto out = read (settings.output, &outputRate);
        EXPECT_EQ (outputRate, rate);
        EXPECT_GT (report.latencySamples, 0);
        ASSERT_EQ (out.getNumChannels(), channels);
        ASSERT_EQ (out.getNumSamples(), 7001);
        for (int ch = 0; ch < channels; ++ch)
            for (int i = 0; i < 7001; ++i)
                ASSERT_EQ (out.getSample (ch, i), in.getSample (ch, i)) << rate << " " << block << " " << i;
    }
}

TEST_F (Renderer, ProcessedOutputMatchesTheProcessorWithItsDelayRemovedAndKeepsATail)
{
    const auto input = writeInput ("in.wav", 48000.0, 2, 4800);
    auto settings = settingsFor (input, "out.aiff");
    settings.bitDepth = 24;
    settings.assignments = { "CUERPO=4", "INPUT_SOURCE=LINE 2", "COMPRESOR=0.6" };
    settings.tailSeconds = 0.1;
    ASSERT_TRUE (render (settings).wasOk());
    const auto out = read (settings.output);
    ASSERT_EQ (out.getNumSamples(), 4800 + 4800);

    // The same through the processor by hand.
    AmbrelAcousticAudioProcessor processor;
    for (const auto& [id, value] : std::vector<std::pair<const char*, float>> { { "CUERPO", 4.0f }, { "INPUT_SOURCE", 2.0f }, { "COMPRESOR", 0.6f } })
        processor.apvts.getParameter (id)->setValueNotifyingHost (processor.apvts.getParameter (id)->convertTo0to1 (value));
    processor.prepareToPlay (48000.0, 512);
    const auto latency = processor.getLatencySamples();
    auto expected = read (input);
    expected.setSize (2, 9600 + latency, true, true);
    juce::MidiBuffer midi;
    for (int start = 0; start < expected.getNumSamples(); start += 512)
    {
        juce::AudioBuffer<float> view (expected.getArrayOfWritePointers(), 2, start, juce::jmin (512, expected.getNumSamples() - start));
        processor.processBlock (view, midi);
    }

    for (int i = 0; i < 9600; ++i)
        ASSERT_NEAR (out.getSample (1, i), expected.getSample (1, i + latency), 2.0e-7f) << i;
}

TEST_F (Renderer, AStateFileSetsWhatTheSetOptionsWouldAndSetsApplyOnTop)
{
    const auto input = writeInput ("in.wav", 48000.0, 2, 4800);

    AmbrelAcousticAudioProcessor source;
    source.apvts.getParameter ("MADERA")->setValueNotifyingHost (source.apvts.getParameter ("MADERA")->convertTo0to1 (7.0f));
    source.apvts.getParameter ("LPF_STATE")->setValueNotifyingHost (0.0f);
    juce::MemoryBlock state;
    source.getStateInformation (state);
    const auto stateFile = folder.getChildFile ("preset.state");
    stateFile.replaceWithData (state.getData(), state.getSize());

    auto fromState = settingsFor (input, "state.wav");
    fromState.stateFile = stateFile;
    fromState.assignments = { "OUT_GAIN=-3" };
    auto fromSets = settingsFor (input, "sets.wav");
    fromSets.assignments = { "MADERA=7", "LPF_STATE=0", "OUT_GAIN=-3" };
    ASSERT_TRUE (render (fromState).wasOk());
    ASSERT_TRUE (render (fromSets).wasOk());

    const auto a = read (fromState.output);
    const auto b = read (fromSets.output);
    for (int i = 0; i < a.getNumSamples(); ++i)
        ASSERT_EQ (a.getSample (0, i), b.getSample (0, i)) << i;
}

TEST_F (Renderer, RefusesBadRequestsWithAReasonAndLeavesNoOutput)
{
    const auto input = writeInput ("in.wav", 48000.0, 2, 480);
    folder.getChildFile ("text.wav").replaceWithText ("not audio");
    folder.getChildFile ("junk.state").replaceWithText ("not a state");
    juce::AudioBuffer<float> threeChannels (3, 100);
    threeChannels.clear();
    writeFile ("three.wav", threeChannels, 48000.0, 16);
    juce::AudioBuffer<float> lowRate (1, 100);
    lowRate.clear();
    writeFile ("low.wav", lowRate, 4000.0, 16);
    const auto link = folder.getChildFile ("link.wav");
    ASSERT_TRUE (input.createSymbolicLink (link, true));

    struct Case
    {
        const char* what;
        std::function<void (OfflineRenderer::Settings&)> change;
        const char* reason;
    };
    const std::vector<Case> cases {
        { "missing input", [&] (auto& s) { s.input = folder.getChildFile ("none.wav"); }, "not found" },
        { "not audio", [&] (auto& s) { s.input = folder.getChildFile ("text.wav"); }, "unsupported or unreadable" },
        { "three channels", [&] (auto& s) { s.input = folder.getChildFile ("three.wav"); }, "mono or stereo" },
        { "rate too low", [&] (auto& s) { s.input = folder.getChildFile ("low.wav"); }, "unsupported sample rate" },
        { "same file", [&] (auto& s) { s.output = input; }, "overwrite the input" },
        { "same file through a link", [&] (auto& s) { s.output = link; }, "overwrite the input" },
        { "mp3 output", [&] (auto& s) { s.output = folder.getChildFile ("out.mp3"); }, "unsupported output format" },
        { "float AIFF", [&] (auto& s) { s.output = folder.getChildFile ("out.aif"); }, "cannot be written with 32 bits" },
        { "unknown parameter", [&] (auto& s) { s.assignments = { "NOPE=1" }; }, "unknown parameter ID" },
        { "out of range", [&] (auto& s) { s.assignments = { "OUT_GAIN=30" }; }, "out of range" },
        { "no such choice", [&] (auto& s) { s.assignments = { "HPF_STATE=100 Hz" }; }, "has no choice" },
        { "not a state", [&] (auto& s) { s.stateFile = folder.getChildFile ("junk.state"); }, "not a saved state" },
        { "missing state", [&] (auto& s) { s.stateFile = folder.getChildFile ("none.state"); }, "cannot read state" },
    };

    for (const auto& c : cases)
    {
        auto settings = settingsFor (input, "out.wav");
        c.change (settings);
        const auto result = render (settings);
        EXPECT_TRUE (result.failed()) << c.what;
        EXPECT_TRUE (result.getErrorMessage().contains (c.reason)) << c.what << ": " << result.getErrorMessage();
        EXPECT_FALSE (folder.getChildFile ("out.wav").exists()) << c.what;
    }

    // The input is untouched by all of it.
    EXPECT_EQ (read (input).getNumSamples(), 480);
}
