/*
 * Checks how the processor behaves over its host lifecycle: what it reports about itself, which
 * bus layouts it takes, its fixed 8-sample latency, preparation at odd or repeated rates, the
 * rate-dependent bypass fade, reset, release, and audio that arrives before or without matching
 * preparation. Tests build processors directly or through makePreparedProcessor, and drive audio
 * through test_support::render, whose optional per-block callback lets a test change parameters
 * mid-stream. bypassFadeLength uses that callback to flip BYPASS during a render, then compares
 * the output with the input delayed by the reported latency.
 */
#include "ProcessorHarness.h"
#include "TestSignals.h"

#include <gtest/gtest.h>

#include <tuple>

using test_support::makePreparedProcessor;
using test_support::setParameter;

namespace
{
// Builds a layout of exactly one input bus and one output bus, so each case varies only the two
// channel sets.
juce::AudioProcessor::BusesLayout layoutOf (juce::AudioChannelSet input, juce::AudioChannelSet output)
{
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (input);
    layout.outputBuses.add (output);
    return layout;
}

// Counts only change notifications that carry the latency flag, so parameter and other changes
// leave the count alone.
struct LatencyListener final : juce::AudioProcessorListener
{
    int latencyChanges = 0;

    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails& details) override
    {
        if (details.latencyChanged)
            ++latencyChanges;
    }
};

/** Samples from switching BYPASS on until the output has become the delayed dry input for good. */
int bypassFadeLength (AmbrelAcousticAudioProcessor& processor, int blockSize)
{
    // A processed signal that differs from the dry one, so that the fade shows.
    setParameter (processor, "OUT_GAIN", -6.0f);
    // Reset before rendering so state left by earlier renders in the same processor does not show
    // in the comparison.
    processor.reset();

    const auto input = test_signals::sine (997.0, 44100.0, 4000, 0.5f);
    int switchedAt = -1;
    auto output = test_support::render (processor, test_support::multichannel (input, 2), blockSize,
                                        [&] (int start)
                                        {
                                            // The callback runs at each block start, and the
                                            // switchedAt guard makes it fire once: BYPASS flips at
                                            // the first block starting at or after sample 1000,
                                            // which is sample 1000 with blockSize 1 and sample
                                            // 1024 with 64.
                                            if (start >= 1000 && switchedAt < 0)
                                            {
                                                switchedAt = start;
                                                setParameter (processor, "BYPASS", 1.0f);
                                            }
                                        });

    // Once bypassed, the output is the input delayed by the reported latency; with 8 samples and a
    // switch at 1000 or later, i - delay never goes below zero.
    const auto delay = processor.getLatencySamples();
    // If no sample after the switch differs, lastDifferent stays at switchedAt - 1 and the
    // function returns 1.
    int lastDifferent = switchedAt - 1;
    for (int i = switchedAt; i < output.getNumSamples(); ++i)
    {
        const auto dry = input[static_cast<size_t> (i - delay)];
        // Relative tolerance of one part in a million; where the dry sample is zero, any nonzero
        // output counts as different.
        if (std::abs (output.getSample (0, i) - dry) > 1.0e-6f * std::abs (dry))
            lastDifferent = i;
    }
    // Counts the samples from switchedAt through lastDifferent inclusive, plus one: a last
    // difference at switchedAt + 659 gives 661.
    return lastDifferent + 1 - switchedAt + 1;
}
} // namespace

TEST (Lifecycle, AnswersTheHostsQuestionsAboutItself)
{
    AmbrelAcousticAudioProcessor processor;

    // A host that switches or renames programs finds the one unnamed program unchanged.
    processor.setCurrentProgram (5);
    processor.changeProgramName (0, "Renamed");

    // Formats a bus as its name and default layout description, e.g. "Input: Stereo"; bus 0 must
    // exist in that direction.
    const auto busDescription = [&processor] (bool isInput)
    {
        const auto* bus = processor.getBus (isInput, 0);
        return bus->getName() + ": " + bus->getDefaultLayout().getDescription();
    };

    // Each row is question, answer, expected; juce::var holds booleans, numbers and strings alike,
    // so one loop compares them all. "takes MIDI" is false only if the processor neither accepts
    // MIDI nor is a MIDI effect.
    const std::vector<std::tuple<const char*, juce::var, juce::var>> answers {
        { "name", processor.getName(), "ORU Ambrel Acoustic" },
        { "takes MIDI", processor.acceptsMidi() || processor.isMidiEffect(), false },
        { "sends MIDI", processor.producesMidi(), false },
        { "tail in seconds", processor.getTailLengthSeconds(), 0.0 },
        { "has an editor", processor.hasEditor(), true },
        { "programs", processor.getNumPrograms(), 1 },
        { "current program", processor.getCurrentProgram(), 0 },
        { "program name", processor.getProgramName (0), juce::String() },
        { "input buses", processor.getBusCount (true), 1 },
        { "output buses", processor.getBusCount (false), 1 },
        { "input bus", busDescription (true), "Input: Stereo" },
        { "output bus", busDescription (false), "Output: Stereo" },
    };

    for (const auto& [question, answer, expected] : answers)
        EXPECT_EQ (answer, expected) << question << ": " << answer.toString();
}

TEST (Lifecycle, AcceptsOnlyMatchingMonoOrStereoLayouts)
{
    AmbrelAcousticAudioProcessor processor;
    const auto mono = juce::AudioChannelSet::mono();
    const auto stereo = juce::AudioChannelSet::stereo();
    const auto none = juce::AudioChannelSet::disabled();

    // Only equal mono or equal stereo on both sides passes; mixed counts, 5.1, quad and a disabled
    // side on either end are refused.
    const std::vector<std::tuple<juce::AudioChannelSet, juce::AudioChannelSet, bool>> layouts {
        { mono, mono, true },
        { stereo, stereo, true },
        { mono, stereo, false },
        { stereo, mono, false },
        { juce::AudioChannelSet::create5point1(), juce::AudioChannelSet::create5point1(), false },
        { juce::AudioChannelSet::quadraphonic(), juce::AudioChannelSet::quadraphonic(), false },
        { none, stereo, false },
        { stereo, none, false },
    };

    for (const auto& [input, output, supported] : layouts)
        EXPECT_EQ (processor.checkBusesLayoutSupported (layoutOf (input, output)), supported)
            << input.getDescription() << " in, " << output.getDescription() << " out";

    // No input bus at all; isBusesLayoutSupported is asked directly, so the processor's own rule
    // decides.
    juce::AudioProcessor::BusesLayout withoutInput;
    withoutInput.outputBuses.add (stereo);
    EXPECT_FALSE (processor.isBusesLayoutSupported (withoutInput));
}

// The README promises the host 8 samples at every rate: a change to the oversampling shows here.
TEST (Lifecycle, ReportsALatencyOfEightSamplesAtEveryRate)
{
    // Each rate is prepared with 512-sample blocks, and 8 samples is expected at every one, up to
    // 192 kHz.
    for (const auto rate : { 44100.0, 48000.0, 96000.0, 192000.0 })
        EXPECT_EQ (makePreparedProcessor (rate, 512)->getLatencySamples(), 8) << rate;
}

// A host told of a latency change on activation restarts the plug-in: the 8 samples are known from
// construction, and no rate changes them.
TEST (Lifecycle, ReportsItsLatencyFromConstructionAndNoRateChangesIt)
{
    AmbrelAcousticAudioProcessor processor;
    // Checked before any prepareToPlay, so the value must already be set by the constructor.
    EXPECT_EQ (processor.getLatencySamples(), 8) << "before preparation";

    LatencyListener listener;
    processor.addListener (&listener);
    // Includes a zero rate and rates up to 384 kHz; the listener must see no latency change
    // through any of these preparations or releases.
    for (const auto rate : { 0.0, 8000.0, 22050.0, 32000.0, 44100.0, 88200.0, 176400.0, 352800.0, 384000.0 })
    {
        processor.prepareToPlay (rate, 256);
        EXPECT_EQ (processor.getLatencySamples(), 8) << rate;
        processor.releaseResources();
    }
    EXPECT_EQ (listener.latencyChanges, 0);
    processor.removeListener (&listener);
}

TEST (Lifecycle, ZeroRateAndBlockSizeFallBackToDefaults)
{
    auto processor = std::make_unique<AmbrelAcousticAudioProcessor>();
    // Zero rate and zero block size; the checks below expect normal processing of 512-sample
    // blocks on both channels.
    processor->prepareToPlay (0.0, 0);

    // Both channels of a host block are processed: OUT_GAIN, ramped over 20 ms, turns them down.
    setParameter (*processor, "OUT_GAIN", -24.0f);
    const auto input = test_signals::sine (997.0, 44100.0, 2048, 0.5f);
    const auto output = test_support::render (*processor, test_support::multichannel (input, 2), 512);
    // Samples 1024 to 2047, past the gain ramp; -24 dB on a 0.5 sine peaks near 0.032, under the
    // 0.1 limit.
    for (int ch = 0; ch < 2; ++ch)
        EXPECT_LT (output.getMagnitude (ch, 1024, 1024), 0.1f) << "channel " << ch;

    // 15 ms at the 44.1 kHz fallback rate.
    EXPECT_EQ (bypassFadeLength (*processor, 1), 661);
}

TEST (Lifecycle, BypassFadeLengthFollowsTheRate)
{
    for (const auto& [rate, expectedLength] :
         std::vector<std::pair<double, int>> { { 44100.0, 661 }, { 48000.0, 720 }, { 96000.0, 1440 } })
    {
        // 64-sample blocks, so BYPASS flips at sample 1024; the expected fade is 661, 720 and 1440
        // samples, scaling with the rate.
        auto processor = makePreparedProcessor (rate, 64);
        EXPECT_EQ (bypassFadeLength (*processor, 64), expectedLength) << rate;
    }
}

TEST (Lifecycle, RepeatedPreparationReportsTheSameLatencyOnce)
{
    AmbrelAcousticAudioProcessor processor;
    LatencyListener listener;
    processor.addListener (&listener);

    processor.prepareToPlay (48000.0, 512);
    const auto latency = processor.getLatencySamples();
    // Whatever the first preparation reported, a second one at the same rate and block size must
    // add no notification, and the first may report at most once.
    const auto changesAfterFirst = listener.latencyChanges;
    processor.prepareToPlay (48000.0, 512);

    EXPECT_EQ (processor.getLatencySamples(), latency);
    EXPECT_EQ (listener.latencyChanges, changesAfterFirst);
    EXPECT_LE (changesAfterFirst, 1);
    processor.removeListener (&listener);
}

TEST (Lifecycle, MonoPreparationLeavesExtraChannelsUnprocessed)
{
    auto processor = makePreparedProcessor (48000.0, 256, 1);

    // A host that switches to stereo without preparing again.
    processor->setBusesLayout (layoutOf (juce::AudioChannelSet::stereo(), juce::AudioChannelSet::stereo()));
    setParameter (*processor, "OUT_GAIN", -12.0f);
    const auto input = test_signals::sine (440.0, 48000.0, 256, 0.25f);
    auto stereo = test_support::multichannel (input, 2);
    auto output = test_support::render (*processor, stereo, 256);

    // OUT_GAIN at -12 dB would change any processed sample, so exact equality on both channels
    // shows that after the unprepared layout switch they pass through untouched.
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < 256; ++i)
            ASSERT_EQ (output.getSample (ch, i), input[static_cast<size_t> (i)]);
    // The output meter stays at its -100 dB floor, so this block was not metered.
    EXPECT_EQ (processor->getMeterValues().outputLevelDb, -100.0f);
}

TEST (Lifecycle, ResetClearsReductionAndTheDryLine)
{
    auto processor = makePreparedProcessor (48000.0, 128);
    // Latency read after preparation; it is the length of the dry line the probe below must wait
    // through.
    const auto delay = processor->getLatencySamples();

    // Bypass on, so the loud sine fills the dry delay line that reset must clear.
    setParameter (*processor, "BYPASS", 1.0f);
    auto loud = test_support::multichannel (test_signals::sine (100.0, 48000.0, 4096, 0.9f), 2);
    test_support::render (*processor, loud, 128);

    // Plants a -12 dB reading so reset has a reduction to bring back to 0.
    processor->showMeterValues ({ -100.0f, false, -100.0f, false, -12.0f });
    processor->reset();
    EXPECT_EQ (processor->getMeterValues().gainReductionDb, 0.0f);

    // In full bypass the output is the dry line: after a reset it starts from silence.
    auto probe = test_support::multichannel (std::vector<float> (128, 0.5f), 2);
    // With a constant 0.5 input, the first delay samples come out as 0 and the rest as 0.5,
    // showing the delay line held silence rather than the loud sine.
    auto output = test_support::render (*processor, probe, 128);
    for (int i = 0; i < 128; ++i)
        EXPECT_EQ (output.getSample (0, i), i < delay ? 0.0f : 0.5f) << i;
}

TEST (Lifecycle, AudioBeforePreparationPassesThroughUnmetered)
{
    AmbrelAcousticAudioProcessor processor;
    const auto input = test_signals::sine (440.0, 44100.0, 300, 0.9f);
    auto buffer = test_support::multichannel (input, 2);
    juce::MidiBuffer midi;
    // processBlock with no prepareToPlay: samples must come out unchanged, and every meter stays
    // at its floor without clip.
    processor.processBlock (buffer, midi);

    for (int i = 0; i < 300; ++i)
        ASSERT_EQ (buffer.getSample (1, i), input[static_cast<size_t> (i)]);
    EXPECT_EQ (processor.getMeterValues().inputLevelDb, -100.0f);
    EXPECT_EQ (processor.getMeterValues().outputLevelDb, -100.0f);
    EXPECT_FALSE (processor.getMeterValues().outputClip);
}

// A host may release the processor between uses: prepared again, it sounds as a new one does.
TEST (Lifecycle, ReleasedAndPreparedAgainSoundsNew)
{
    // Non-default source, compression and tone, so leftover state from the first render would
    // change the result.
    const test_support::Settings settings {
        { "INPUT_SOURCE", 1.0f }, { "COMPRESOR", 0.8f }, { "MADERA", 6.0f }, { "BRILLO", 4.0f }
    };
    const auto input = test_support::multichannel (test_signals::sine (220.0, 48000.0, 9600, 0.8f), 2);

    auto used = makePreparedProcessor (48000.0, 256, 2, settings);
    test_support::render (*used, input, 256);
    // Release, then prepare again at the same rate; the second render must match a newly made
    // processor with the same settings exactly, sample by sample.
    used->releaseResources();
    used->prepareToPlay (48000.0, 256);
    const auto again = test_support::render (*used, input, 256);
    const auto expected = test_support::render (*makePreparedProcessor (48000.0, 256, 2, settings), input, 256);

    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < input.getNumSamples(); ++i)
            ASSERT_EQ (again.getSample (ch, i), expected.getSample (ch, i)) << ch << ", " << i;
}
