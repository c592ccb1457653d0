/*
 * Runs OfflineRenderer::render on files written into the fixture's folder and checks both what it
 * writes and what it reports. Rendering with BYPASS on gives a reference that must equal the
 * input, or its plain integer conversion, once latency is compensated. The processed render is
 * compared with a processor driven by hand. Further tests cover a state file combined with
 * assignments, refused requests, clip counting, 16-bit TPDF dither, and output that must not
 * depend on block size.
 */
#include "../../processor/PluginProcessor.h"
#include "OfflineRenderer.h"
#include "RenderTestFolder.h"

namespace
{
// Every render passes the fixture's single report, so a test reads the report after its latest
// render.
class Renderer : public RenderTestFolder
{
protected:
    juce::Result render (OfflineRenderer::Settings settings) { return OfflineRenderer::render (settings, report); }

    // Defaults to 32-bit output, which the later tests treat as float: it clips nothing and cannot
    // be written as AIFF.
    OfflineRenderer::Settings settingsFor (const juce::File& input, const juce::String& outputName)
    {
        OfflineRenderer::Settings settings;
        settings.input = input;
        settings.output = folder.getChildFile (outputName);
        settings.bitDepth = 32;
        return settings;
    }

    OfflineRenderer::Report report;
};
} // namespace

// The cases include block sizes of 1, 333 and 4096. 7001 frames is a multiple of none of them
// except 1, so a partial final block is always involved.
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
        // A positive latency shows that compensation was actually needed for the exact match
        // below.
        EXPECT_GT (report.latencySamples, 0);
        ASSERT_EQ (out.getNumChannels(), channels);
        ASSERT_EQ (out.getNumSamples(), 7001);
        for (int ch = 0; ch < channels; ++ch)
            for (int i = 0; i < 7001; ++i)
                ASSERT_EQ (out.getSample (ch, i), in.getSample (ch, i)) << rate << " " << block << " " << i;
    }
}

// A 0.1 s tail at 48 kHz adds 4800 frames, so 4800 input frames become 9600 output frames.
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
    for (const auto& [id, value] : std::vector<std::pair<const char*, float>> {
             { "CUERPO", 4.0f }, { "INPUT_SOURCE", 2.0f }, { "COMPRESOR", 0.6f } })
        processor.apvts.getParameter (id)->setValueNotifyingHost (
            processor.apvts.getParameter (id)->convertTo0to1 (value));
    processor.prepareToPlay (48000.0, 512);
    const auto latency = processor.getLatencySamples();
    auto expected = read (input);
    // Keeps the input and pads with zeros up to 9600 plus the latency, so the delayed output
    // covers every frame written to the file.
    expected.setSize (2, 9600 + latency, true, true);
    juce::MidiBuffer midi;
    for (int start = 0; start < expected.getNumSamples(); start += 512)
    {
        // Each view points into expected's own channel memory, so processBlock works in place. The
        // last view is shortened to whatever samples remain.
        juce::AudioBuffer<float> view (expected.getArrayOfWritePointers(), 2, start,
                                       juce::jmin (512, expected.getNumSamples() - start));
        processor.processBlock (view, midi);
    }

    // The output is 24-bit, whose step is 2^-23 ≈ 1.19e-7, and the 2e-7 tolerance allows for that
    // rounding.
    for (int i = 0; i < 9600; ++i)
        ASSERT_NEAR (out.getSample (1, i), expected.getSample (1, i + latency), 2.0e-7f) << i;
}

TEST_F (Renderer, AStateFileSetsWhatTheSetOptionsWouldAndSetsApplyOnTop)
{
    const auto input = writeInput ("in.wav", 48000.0, 2, 4800);

    AmbrelAcousticAudioProcessor source;
    source.apvts.getParameter ("MADERA")->setValueNotifyingHost (
        source.apvts.getParameter ("MADERA")->convertTo0to1 (7.0f));
    // Normalised 0 selects the first choice, which the assignment LPF_STATE=0 must also select.
    source.apvts.getParameter ("LPF_STATE")->setValueNotifyingHost (0.0f);
    juce::MemoryBlock state;
    source.getStateInformation (state);
    const auto stateFile = folder.getChildFile ("preset.state");
    stateFile.replaceWithData (state.getData(), state.getSize());

    auto fromState = settingsFor (input, "state.wav");
    fromState.stateFile = stateFile;
    // OUT_GAIN is applied on top of the loaded state, and must then sound the same as giving all
    // three settings as assignments.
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
    // A folder named with an audio extension, so it can only be refused for being a folder.
    const auto subfolder = folder.getChildFile ("takes.wav");
    subfolder.createDirectory();
    const auto cutWav = writeInput ("cut.wav", 48000.0, 2, 4800, 16);
    const auto cutAiff = writeInput ("cut.aiff", 44100.0, 1, 4410, 24);
    // cutShort returns the frame count that the file's header still promises. The reasons must
    // quote both that count and the frames actually present.
    const auto promisedWav = juce::String (cutShort (cutWav, 1000, 4));
    const auto promisedAiff = juce::String (cutShort (cutAiff, 0, 3));

    struct Case
    {
        const char* what;
        std::function<void (OfflineRenderer::Settings&)> change;
        juce::String reason;
    };
    const std::vector<Case> cases {
        { "missing input", [&] (auto& s) { s.input = folder.getChildFile ("none.wav"); }, "not found" },
        { "folder as input", [&] (auto& s) { s.input = subfolder; }, "the input is a folder" },
        { "cut-short WAV", [&] (auto& s) { s.input = cutWav; },
          "promises " + promisedWav + " frames, the file holds 1000" },
        { "cut-short AIFF", [&] (auto& s) { s.input = cutAiff; },
          "promises " + promisedAiff + " frames, the file holds 0" },
        { "not audio", [&] (auto& s) { s.input = folder.getChildFile ("text.wav"); }, "unsupported or unreadable" },
        { "three channels", [&] (auto& s) { s.input = folder.getChildFile ("three.wav"); }, "mono or stereo" },
        { "rate too low", [&] (auto& s) { s.input = folder.getChildFile ("low.wav"); }, "unsupported sample rate" },
        { "same file", [&] (auto& s) { s.output = input; }, "overwrite the input" },
        { "same file through a link", [&] (auto& s) { s.output = link; }, "overwrite the input" },
        { "mp3 output", [&] (auto& s) { s.output = folder.getChildFile ("out.mp3"); }, "unsupported output format" },
        { "float AIFF", [&] (auto& s) { s.output = folder.getChildFile ("out.aif"); },
          "cannot be written with 32 bits" },
        { "unknown parameter", [&] (auto& s) { s.assignments = { "NOPE=1" }; }, "unknown parameter ID" },
        { "out of range", [&] (auto& s) { s.assignments = { "OUT_GAIN=30" }; }, "out of range" },
        { "no such choice", [&] (auto& s) { s.assignments = { "HPF_STATE=100 Hz" }; }, "has no choice" },
        { "not a state", [&] (auto& s) { s.stateFile = folder.getChildFile ("junk.state"); }, "not a saved state" },
        { "missing state", [&] (auto& s) { s.stateFile = folder.getChildFile ("none.state"); }, "cannot read state" },
    };

    // Checked before the loop, so a wrong header count fails here rather than as a confusing
    // message mismatch.
    ASSERT_EQ (promisedWav, "4800");
    ASSERT_EQ (promisedAiff, "4410");
    for (const auto& c : cases)
    {
        auto settings = settingsFor (input, "out.wav");
        c.change (settings);
        const auto result = render (settings);
        EXPECT_TRUE (result.failed()) << c.what;
        EXPECT_TRUE (result.getErrorMessage().contains (c.reason)) << c.what << ": " << result.getErrorMessage();
        // No refused case may leave out.wav behind, not even a partial file.
        EXPECT_FALSE (folder.getChildFile ("out.wav").exists()) << c.what;
    }

    // The input is untouched by all of it.
    EXPECT_EQ (read (input).getNumSamples(), 480);
}

// The same five over-scale samples count as clipped at 16 and 24 bits, and at 32 bits none count.
// The 2.0 peak is reported as about +6.02 dB at every depth.
TEST_F (Renderer, CountsTheSamplesClippedInIntegerOutputOnly)
{
    // Bypassed, the output is the input: five samples beyond full scale, the highest at 2.0
    // (+6.02 dBFS), and one at exactly full scale, which is not clipped.
    juce::AudioBuffer<float> loud (2, 4800);
    loud.clear();
    for (int i = 0; i < 3; ++i)
        loud.setSample (0, 100 + i, 1.5f);
    for (int i = 0; i < 2; ++i)
        loud.setSample (1, 200 + i, -2.0f);
    loud.setSample (1, 300, 1.0f);
    const auto input = writeFile ("loud.wav", loud, 48000.0, 32);

    for (const auto& [bits, clipped] : std::vector<std::pair<int, int>> { { 16, 5 }, { 24, 5 }, { 32, 0 } })
    {
        auto settings = settingsFor (input, "out.wav");
        settings.assignments = { "BYPASS=On" };
        settings.bitDepth = bits;
        ASSERT_TRUE (render (settings).wasOk()) << bits;
        EXPECT_EQ (report.clippedSamples, clipped) << bits;
        EXPECT_NEAR (report.peakDb, 20.0 * std::log10 (2.0), 0.01) << bits;
    }
}

TEST_F (Renderer, SixteenBitDitherTakesTheDistortionOutOfAQuietSine)
{
    // At -85 dBFS a sine spans less than two 16-bit steps: plain conversion turns it into a few
    // steps, strong in odd harmonics; TPDF dither leaves the sine over a flat noise floor, and
    // adds no offset. Bypassed, the output is the converted input.
    constexpr double rate = 48000.0, frequency = 1000.0;
    // 96000 frames is 2 s, or 2000 periods of 1 kHz.
    constexpr int frames = 96000; // a whole number of periods of the sine and its harmonics
    const auto amplitude = juce::Decibels::decibelsToGain (-85.0f);
    juce::AudioBuffer<float> quiet (1, frames);
    test_signals::fill (quiet, test_signals::sine (frequency, rate, frames, amplitude));
    const auto input = writeFile ("quiet.wav", quiet, rate, 32);

    // Returns the fundamental's level relative to the input in dB, the third harmonic relative to
    // the fundamental in dBc, and the mean in 16-bit steps (×32768).
    const auto measure = [&] (OfflineRenderer::Dither dither)
    {
        auto settings = settingsFor (input, "out.wav");
        settings.assignments = { "BYPASS=On" };
        settings.bitDepth = 16;
        settings.dither = dither;
        EXPECT_TRUE (render (settings).wasOk());
        const auto out = read (settings.output);
        const auto* samples = out.getReadPointer (0);
        const auto fundamental = test_signals::amplitudeAt (samples, frames, frequency, rate);
        const auto third = test_signals::amplitudeAt (samples, frames, 3.0 * frequency, rate);
        double sum = 0.0;
        for (int i = 0; i < frames; ++i)
            sum += samples[i];
        return std::tuple (test_signals::toDb (fundamental / amplitude), test_signals::toDb (third / fundamental),
                           sum / frames * 32768.0);
    };

    // Without dither, the third harmonic must be above -35 dBc.
    EXPECT_GT (std::get<1> (measure (OfflineRenderer::Dither::none)), -35.0);

    // With dither, the fundamental keeps its level within 0.5 dB, the third harmonic falls below
    // -45 dBc, and the mean stays within 0.05 of a step.
    const auto [ditheredLevel, ditheredThirdDbc, ditheredOffsetSteps] = measure (OfflineRenderer::Dither::tpdf);
    EXPECT_NEAR (ditheredLevel, 0.0, 0.5);
    EXPECT_LT (ditheredThirdDbc, -45.0);
    EXPECT_NEAR (ditheredOffsetSteps, 0.0, 0.05);
}

TEST_F (Renderer, TwentyFourBitsAndUndithered16BitsAreThePlainConversionOfTheFloatRender)
{
    const auto input = writeInput ("in.wav", 48000.0, 2, 4800);
    auto floatSettings = settingsFor (input, "float.wav");
    floatSettings.assignments = { "CUERPO=5", "IN_GAIN=6" };
    ASSERT_TRUE (render (floatSettings).wasOk());
    const auto floatOutput = read (floatSettings.output);

    // TPDF is requested at 24 bits, yet the result must still equal plain conversion of the float
    // render; undithered 16 bits must equal it too.
    for (const auto& [bits, dither] : std::vector<std::pair<int, OfflineRenderer::Dither>> {
             { 24, OfflineRenderer::Dither::tpdf }, { 16, OfflineRenderer::Dither::none } })
    {
        auto settings = floatSettings;
        settings.output = folder.getChildFile ("integer.wav");
        settings.bitDepth = bits;
        settings.dither = dither;
        ASSERT_TRUE (render (settings).wasOk());
        const auto plain = writeFile ("plain.wav", floatOutput, 48000.0, bits);
        EXPECT_TRUE (settings.output.hasIdenticalContentTo (plain)) << bits;
    }
}

TEST_F (Renderer, DitheredOutputIsTheSameForTheSameSettingsAtAnyBlockSize)
{
    // Bypassed, the processor's output does not depend on the block size, so the dither must not either.
    const auto input = writeInput ("in.wav", 44100.0, 2, 10000);
    std::vector<juce::File> outputs;
    // Runs 0 and 2 use the same block size and check that the render repeats exactly. Run 1 uses
    // 100-sample blocks, to check that the dither does not follow block boundaries.
    for (const auto block : { 512, 100, 512 })
    {
        auto settings = settingsFor (input, "out" + juce::String (outputs.size()) + ".wav");
        settings.assignments = { "BYPASS=On" };
        settings.bitDepth = 16;
        settings.blockSize = block;
        ASSERT_TRUE (render (settings).wasOk());
        outputs.push_back (settings.output);
    }

    EXPECT_TRUE (outputs[0].hasIdenticalContentTo (outputs[1]));
    EXPECT_TRUE (outputs[0].hasIdenticalContentTo (outputs[2]));
}
