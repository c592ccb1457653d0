/*
 * Checks the plug-in's basic life: repeated rounds of opening, preparing, processing and closing;
 * two instances kept independent; and the identity it gives a host (name, MIDI, tail, programs,
 * editor and bus layouts). checkLifecycle runs the three in that order under one report section.
 * Each opens its own instances through the context.
 */
#include "LifecycleChecks.h"

#include "ExpectedParameters.h"
#include "Signals.h"

namespace validation
{
namespace
{
constexpr double rate = 48000.0;
constexpr int block = 512;

// 4096 samples (8 blocks) of a 1 kHz tone at a quarter of full scale.
juce::AudioBuffer<float> testTone (int numChannels) { return sineBuffer (1000.0, rate, numChannels, 8 * block, 0.25f); }

void checkOpeningAndClosing (ValidationContext& context)
{
    const int rounds = context.quick ? 3 : 20;
    int completed = 0;
    double slowestMs = 0.0;

    // A failed open or bad output stops the loop, so completed counts consecutive good rounds and
    // the figure shows where it stopped.
    for (int round = 0; round < rounds; ++round)
    {
        const auto start = juce::Time::getMillisecondCounterHiRes();
        auto plugin = context.openPlugin ("for opening and closing");
        if (plugin == nullptr)
            break;

        plugin->prepare (rate, block);
        const auto output = plugin->process (testTone (plugin->channels()), block);
        plugin->release();
        plugin.reset();

        // A zero peak means nothing came out and counts as a failure, as NaN or infinity does.
        if (countNonFinite (output) > 0 || peakOf (output, 0, output.getNumSamples()) == 0.0f)
            break;

        ++completed;
        // The time covers opening through closing, and only completed rounds count toward the
        // slowest.
        slowestMs = std::max (slowestMs, juce::Time::getMillisecondCounterHiRes() - start);
    }

    context.report.expect (completed == rounds, "opened, prepared, ran and closed " + juce::String (rounds) + " times",
                           juce::String (completed) + " of " + juce::String (rounds)
                               + " rounds with audio out, slowest " + juce::String (juce::roundToInt (slowestMs))
                               + " ms");
}

void checkTwoInstancesSideBySide (ValidationContext& context)
{
    auto first = context.openPlugin ("as the first of two");
    auto second = context.openPlugin ("as the second of two");
    if (first == nullptr || second == nullptr)
        return;

    const auto renderFresh = [] (hosting::PluginUnderTest& plugin)
    { return plugin.renderFresh (testTone (plugin.channels()), rate, block); };

    const auto firstBefore = renderFresh (*first);
    const auto secondBefore = renderFresh (*second);
    // Two fresh instances at default settings must match sample for sample.
    const auto difference = largestDifference (firstBefore, secondBefore);
    context.report.expect (difference == 0.0f, "two instances at once, same settings, same output",
                           "largest difference " + juce::String (difference));

    const auto outGain = indexOfParameter ("OUT_GAIN");
    // The gain is set on the first instance only; settle lets the change take effect before that
    // instance is released and rendered fresh again.
    first->set (outGain, -6.0f);
    first->settle();
    first->release();

    const auto firstAfter = renderFresh (*first);
    const auto secondAfter = renderFresh (*second);
    // RMS is compared over the last four blocks (samples 2048 to 4095), after any ramp at the
    // start.
    const auto tail = 4 * block;
    // changeDb must land within 0.1 dB of -6; an RMS ratio of 0.5, for example, gives -6.02 dB and
    // passes.
    const auto changeDb = 20.0 * std::log10 (rmsOf (firstAfter, tail, tail) / rmsOf (firstBefore, tail, tail));
    context.report.expect (largestDifference (secondAfter, secondBefore) == 0.0f && std::abs (changeDb + 6.0) < 0.1,
                           "a change in one instance leaves the other alone",
                           "first " + juce::String (changeDb, 2) + " dB after OUT_GAIN -6 dB, second changed by "
                               + juce::String (largestDifference (secondAfter, secondBefore)));
}

void checkIdentity (ValidationContext& context)
{
    auto plugin = context.openPlugin ("for its identity");
    if (plugin == nullptr)
        return;

    auto& instance = plugin->instance();
    auto& report = context.report;

    report.expect (instance.getName() == "ORU Ambrel Acoustic", "name", "\"" + instance.getName() + "\"");
    report.expect (! instance.acceptsMidi() && ! instance.producesMidi(), "no MIDI in or out",
                   juce::String ("accepts ") + (instance.acceptsMidi() ? "yes" : "no") + ", produces "
                       + (instance.producesMidi() ? "yes" : "no"));
    report.expect (instance.getTailLengthSeconds() == 0.0, "tail",
                   juce::String (instance.getTailLengthSeconds()) + " s");

    // JUCE's VST3 wrapper publishes no program list for a single program. An LV2 host lists every
    // preset in the bundle as a program: the named factory presets alone, since the bundle leaves
    // out the processor's single, unnamed program, which hosts would show as a blank line.
    const auto programs = instance.getNumPrograms();
    // A program with an empty name counts as unnamed.
    int unnamedPrograms = 0;
    for (int program = 0; program < programs; ++program)
        unnamedPrograms += instance.getProgramName (program).isEmpty() ? 1 : 0;
    // A VST3 must list no programs; an LV2 must list at least one, all of them named.
    const auto oneProgram = context.isVst3() ? programs == 0 : programs > 0 && unnamedPrograms == 0;
    report.expect (oneProgram && instance.getCurrentProgram() == 0, "one program",
                   juce::String (programs) + " in the host's list, " + juce::String (unnamedPrograms)
                       + " of them unnamed, current " + juce::String (instance.getCurrentProgram()));
    report.expect (instance.hasEditor(), "has an editor", instance.hasEditor() ? "yes" : "no");

    const auto layoutOf = [] (juce::AudioChannelSet in, juce::AudioChannelSet out)
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (in);
        layout.outputBuses.add (out);
        return layout;
    };
    const auto stereo = juce::AudioChannelSet::stereo();
    const auto mono = juce::AudioChannelSet::mono();
    const auto surround = juce::AudioChannelSet::create5point1();
    const auto yesNo = [] (bool b) { return juce::String (b ? "accepted" : "refused"); };

    // Stereo to stereo and 5.1 to 5.1 are the only layouts queried for every format.
    const auto stereoOk = instance.checkBusesLayoutSupported (layoutOf (stereo, stereo));
    const auto surroundOk = instance.checkBusesLayoutSupported (layoutOf (surround, surround));
    report.expect (stereoOk && ! surroundOk, "stereo in and out, no surround",
                   "stereo " + yesNo (stereoOk) + ", 5.1 " + yesNo (surroundOk));

    // An LV2 plug-in has a fixed set of ports; mono is tested through the VST3.
    if (context.isVst3())
    {
        const auto monoOk = instance.checkBusesLayoutSupported (layoutOf (mono, mono));
        // Mono in to stereo out must be refused even though mono to mono is accepted.
        const auto mixedOk = instance.checkBusesLayoutSupported (layoutOf (mono, stereo));
        report.expect (monoOk && ! mixedOk, "mono in and out, never mono in to stereo out",
                       "mono " + yesNo (monoOk) + ", mono to stereo " + yesNo (mixedOk));
    }
}
} // namespace

void checkLifecycle (ValidationContext& context)
{
    context.report.section ("Lifecycle and identity");
    checkOpeningAndClosing (context);
    checkTwoInstancesSideBySide (context);
    checkIdentity (context);
}
} // namespace validation
