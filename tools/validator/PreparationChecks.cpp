/*
 * Prepares one instance at every combination of channel layout, sample rate and block size, and
 * judges what it outputs. For each rate, runOnePreparation does a full prepare-process-release
 * cycle per block size and records a Run. reportRate then compares all runs with the first one,
 * prepared at the reference block, and adds a repeated preparation and a tail measurement. Stereo
 * is handled before mono, so each rate's stereo tone is stored in time for the mono comparison.
 * Every prepare here is paired with a release before the next prepare.
 */
#include "PreparationChecks.h"

#include "ExpectedLatency.h"
#include "ExpectedParameters.h"
#include "Signals.h"

#include <map>

namespace validation
{
namespace
{
// Block size of the run every other block size is compared with; it is also used for the repeated
// preparation and the tail.
constexpr int referenceBlock = 512;
constexpr double toneHz = 1000.0;
constexpr float toneAmplitude = 0.1f; // -20 dBFS
// Length of each silence and tone segment: 0.1 s is 4410 samples at 44.1 kHz and 19200 at 192 kHz.
constexpr double segmentSeconds = 0.1;
constexpr float silenceFloor = 1.0e-6f; // -120 dBFS

// Where the bypass fade ends inside a sub-block, out + (dry - out) x 1 rounds to within a unit in
// the last place of the dry sample; a misaligned dry path is off by the size of the signal.
constexpr float dryPathTolerance = 1.0e-6f;

/** What one preparation at one rate and block size showed. */
struct Run
{
    int blockSize = 0;
    int latency = 0;
    // Largest magnitude in the silent segment; any value above zero fails the check.
    float silencePeak = 0.0f;
    // Output for the tone segment, kept whole for comparison with the reference run and with
    // stereo.
    juce::AudioBuffer<float> tone;
    // Summed over both the silence output and the tone output.
    int nonFinite = 0;
    // Largest error with bypass on, or infinity if any compared sample was not finite.
    float dryPathError = 0.0f;
};

// Rounds up: 0.05 s at 22050 Hz is 1102.5 samples, which gives 1103.
int samplesFor (double seconds, double rate) { return static_cast<int> (std::ceil (seconds * rate)); }

juce::String channelsName (int channels) { return channels == 1 ? "mono" : "stereo"; }

/** Bypass on: once its fade is over, the output must be the input delayed by the latency. */
float dryPathError (hosting::PluginUnderTest& plugin, int latency)
{
    const auto rate = plugin.sampleRate();
    const auto bypass = indexOfParameter ("BYPASS");
    // The first 0.05 s is left for the bypass fade and not measured; the next 0.05 s is compared.
    const auto fade = samplesFor (0.05, rate);
    const auto checked = samplesFor (0.05, rate);

    plugin.set (bypass, 1.0f);
    // Noise, unlike a sine, turns a dry path off by any number of samples into a large error.
    const auto input = noiseBuffer (plugin.channels(), fade + checked, 0.5f, 1234);
    const auto output = plugin.process (input, plugin.blockSize());

    float largest = 0.0f;
    for (int ch = 0; ch < input.getNumChannels(); ++ch)
        for (int n = fade; n < fade + checked; ++n)
        {
            // Output sample n must equal input sample n - latency, the input delayed by the
            // latency.
            const auto error = std::abs (output.getSample (ch, n) - input.getSample (ch, n - latency));
            // Once an error is not finite, the result becomes infinity and stays there, since max
            // with infinity keeps infinity.
            largest = std::isfinite (error) ? std::max (largest, error) : INFINITY;
        }

    // Switches bypass off again and runs one silent block, so the instance leaves this step with
    // its bypass off.
    plugin.set (bypass, 0.0f);
    juce::AudioBuffer<float> silence (plugin.channels(), plugin.blockSize());
    silence.clear();
    plugin.processBlock (silence);
    return largest;
}

Run runOnePreparation (hosting::PluginUnderTest& plugin, double rate, int blockSize, int expectedLatency)
{
    Run run;
    run.blockSize = blockSize;
    // Each run starts from its own prepare call and ends with release.
    plugin.prepare (rate, blockSize);

    juce::AudioBuffer<float> silence (plugin.channels(), samplesFor (segmentSeconds, rate));
    silence.clear();
    // The silent segment comes before the tone, which also gives every run the same history before
    // the tone starts.
    const auto silenceOut = plugin.process (silence, blockSize);
    run.silencePeak = peakOf (silenceOut, 0, silenceOut.getNumSamples());
    run.nonFinite += countNonFinite (silenceOut);

    // An LV2 reports its latency from its first run, a VST3 through the message thread.
    run.latency = plugin.awaitLatency (expectedLatency);

    run.tone = plugin.process (
        sineBuffer (toneHz, rate, plugin.channels(), samplesFor (segmentSeconds, rate), toneAmplitude), blockSize);
    run.nonFinite += countNonFinite (run.tone);
    // Uses the latency just reported, so a wrong report also shows up as a dry path error.
    run.dryPathError = dryPathError (plugin, run.latency);
    plugin.release();
    return run;
}

/** After the tone stops, how long until the output stays below -120 dBFS, and its last level. */
std::pair<double, float> tailAfterTone (hosting::PluginUnderTest& plugin, double rate)
{
    // Always at the reference block. The input is 0.1 s of tone followed by 1 s of zeros.
    plugin.prepare (rate, referenceBlock);
    const auto tone = samplesFor (segmentSeconds, rate);
    auto input = sineBuffer (toneHz, rate, plugin.channels(), tone + samplesFor (1.0, rate), toneAmplitude);
    input.clear (tone, input.getNumSamples() - tone);

    const auto output = plugin.process (input, referenceBlock);
    plugin.release();

    // Starting at the tone's end means output that falls silent at once gives 0 s. The test is
    // written as "not below the floor", so NaN samples count as loud.
    int lastLoud = tone;
    for (int ch = 0; ch < output.getNumChannels(); ++ch)
        for (int n = tone; n < output.getNumSamples(); ++n)
            if (! (std::abs (output.getSample (ch, n)) < silenceFloor))
                lastLoud = std::max (lastLoud, n);

    // Level of the final 0.1 s: at 48 kHz, the last 4800 of 52800 samples.
    const auto last = samplesFor (0.1, rate);
    // At 48 kHz, a last loud sample at 9600 gives (9600 - 4800) / 48000 = 0.1 s.
    return { (lastLoud - tone) / rate, peakOf (output, output.getNumSamples() - last, last) };
}

void reportRate (ValidationContext& context, hosting::PluginUnderTest& plugin, double rate,
                 const std::vector<Run>& runs, int expectedLatency, const juce::AudioBuffer<float>* stereoReference)
{
    auto& report = context.report;
    const auto where = juce::String (rate, 0) + " Hz " + channelsName (plugin.channels());
    // Runs follow the block list, so the first is the reference block.
    const auto& reference = runs.front();
    const auto numBlocks = juce::String (runs.size()) + " block sizes";

    // Latency: every block size, and again after a release and an identical preparation.
    plugin.prepare (rate, referenceBlock);
    plugin.settle();
    const auto repeated = plugin.awaitLatency (expectedLatency);
    plugin.release();

    juce::StringArray wrongLatency, loudSilence, differentTone, wrongDryPath, nonFinite;
    float largestDryPathError = 0.0f;
    for (const auto& run : runs)
    {
        const auto block = "block " + juce::String (run.blockSize);
        if (run.latency != expectedLatency)
            wrongLatency.add (block + ": " + juce::String (run.latency));
        // Silence must give exact zeros; any non-zero peak, however small, is listed.
        if (run.silencePeak > 0.0f)
            loudSilence.add (block + ": " + decibelText (run.silencePeak));
        // Every tone output must agree with the reference run within 1e-6 per sample.
        if (const auto difference = largestDifference (run.tone, reference.tone); difference > 1.0e-6f)
            differentTone.add (block + ": " + juce::String (difference));
        // Written as "not within tolerance", so an infinite or NaN error is reported too.
        if (! (run.dryPathError <= dryPathTolerance))
            wrongDryPath.add (block + ": error " + juce::String (run.dryPathError));
        largestDryPathError = std::max (largestDryPathError, run.dryPathError);
        if (run.nonFinite > 0)
            nonFinite.add (block + ": " + juce::String (run.nonFinite) + " samples");
    }
    if (repeated != expectedLatency)
        wrongLatency.add ("repeated preparation: " + juce::String (repeated));

    report.expect (wrongLatency.isEmpty(), "latency at " + where,
                   wrongLatency.isEmpty()
                       ? juce::String (expectedLatency) + " samples after every preparation (" + numBlocks
                             + " and a repeat), as JUCE's oversamplers add: "
                             + juce::String (expectedLatencyBeforeRounding(), 3) + " rounded"
                       : "expected " + juce::String (expectedLatency) + ", " + wrongLatency.joinIntoString (", "));

    report.expect (loudSilence.isEmpty(), "silence in, silence out at " + where,
                   loudSilence.isEmpty() ? "every sample 0 in all " + numBlocks
                                         : "not silent: " + loudSilence.joinIntoString (", "));

    // The level is taken over the second half of the tone, which skips the start, where the output
    // is still delayed by the latency.
    const auto steady = reference.tone.getNumSamples() / 2;
    const auto toneLevel = rmsOf (reference.tone, steady, reference.tone.getNumSamples() - steady);
    // The RMS of a sine is its peak over the square root of 2: 0.1 / 1.414 is about 0.0707.
    const auto inLevel = toneAmplitude / std::sqrt (2.0);
    // A gain within 3 dB either way passes: an output at 0.05 rms gives 20 log10 (0.05 / 0.0707),
    // about -3.01 dB, and fails.
    const auto gainDb = 20.0 * std::log10 (toneLevel / inLevel);
    report.expect (differentTone.isEmpty() && nonFinite.isEmpty() && std::abs (gainDb) < 3.0,
                   "1 kHz at -20 dBFS peak, the same whatever the block size, at " + where,
                   decibelText (toneLevel) + " rms out (" + juce::String (gainDb, 2) + " dB)"
                       + (differentTone.isEmpty()
                              ? ", identical in all " + numBlocks
                              : ", differs from block 512 in " + differentTone.joinIntoString (", "))
                       + (nonFinite.isEmpty() ? juce::String() : "; non-finite: " + nonFinite.joinIntoString (", ")));

    if (stereoReference != nullptr)
    {
        // Only channel 0 of the stereo tone is copied, so the mono reference tone is compared with
        // one stereo channel.
        juce::AudioBuffer<float> firstChannel (1, stereoReference->getNumSamples());
        firstChannel.copyFrom (0, 0, *stereoReference, 0, 0, stereoReference->getNumSamples());
        const auto difference = largestDifference (reference.tone, firstChannel);
        report.expect (difference <= 1.0e-6f,
                       "mono output equals a channel of stereo at " + juce::String (rate, 0) + " Hz",
                       "largest difference " + juce::String (difference));
    }

    report.expect (wrongDryPath.isEmpty(), "bypassed output is the input delayed by the latency at " + where,
                   wrongDryPath.isEmpty()
                       ? "largest error " + juce::String (largestDryPathError) + " in all " + numBlocks
                       : wrongDryPath.joinIntoString (", "));

    // Prepares again at the reference block and releases before returning.
    const auto [decaySeconds, finalLevel] = tailAfterTone (plugin, rate);
    report.expect (decaySeconds < 1.0, "no DC or noise floor after the signal stops at " + where,
                   "below -120 dBFS " + juce::String (juce::roundToInt (decaySeconds * 1000.0)) + " ms after the tone, "
                       + decibelText (finalLevel) + " after 1 s");
}

/** JUCE 7.0.5's VST3 wrapper writes past its own buffers when a host sends more samples than it
    announced, so only the LV2 gets such blocks. */
void checkOversizedBlocks (ValidationContext& context, hosting::PluginUnderTest& plugin, double rate,
                           const juce::AudioBuffer<float>& reference)
{
    juce::StringArray results;
    bool allSame = true;

    for (const auto announced : { 64, referenceBlock })
    {
        // Three samples past four times the announced size: 259 samples for 64 and 2051 for 512.
        const auto sent = 4 * announced + 3;
        plugin.prepare (rate, announced);
        juce::AudioBuffer<float> silence (plugin.channels(), samplesFor (segmentSeconds, rate));
        silence.clear();
        // A silent segment comes first, as in the runs, so the tone meets the same history as the
        // reference.
        plugin.process (silence, sent);
        const auto tone = plugin.process (
            sineBuffer (toneHz, rate, plugin.channels(), samplesFor (segmentSeconds, rate), toneAmplitude), sent);
        plugin.release();

        // The reference is this rate's block-512 tone. Differences up to 1e-6 pass, and no sample
        // may be non-finite.
        const auto difference = largestDifference (tone, reference);
        allSame = allSame && difference <= 1.0e-6f && countNonFinite (tone) == 0;
        results.add (juce::String (sent) + " for " + juce::String (announced) + ": difference "
                     + juce::String (difference));
    }

    context.report.expect (allSame, "host blocks larger than announced at " + juce::String (rate, 0) + " Hz",
                           "same output as announced blocks; " + results.joinIntoString (", "));
}
} // namespace

void checkPreparations (ValidationContext& context)
{
    context.report.section ("Preparations: sample rates, block sizes, channels");

    // The quick mode keeps two rates and two block sizes.
    const std::vector<double> rates =
        context.quick ? std::vector<double> { 44100.0, 96000.0 }
                      : std::vector<double> { 22050.0, 44100.0, 48000.0, 88200.0, 96000.0, 192000.0 };
    // The reference block size comes first: the others are compared with it.
    const std::vector<int> blocks = context.quick ? std::vector<int> { referenceBlock, 1 }
                                                  : std::vector<int> { referenceBlock, 1, 32, 64, 1024, 4096 };
    // Stereo comes before mono, so each rate's stereo tone is stored before mono needs it; LV2 is
    // checked in stereo only.
    const std::vector<int> layouts = context.isVst3() ? std::vector<int> { 2, 1 } : std::vector<int> { 2 };

    auto plugin = context.openPlugin ("for preparations");
    if (plugin == nullptr)
        return;

    std::map<double, juce::AudioBuffer<float>> stereoTones;
    const auto expectedLatency = expectedLatencySamples();

    for (const auto channels : layouts)
    {
        const auto accepted = plugin->setChannels (channels);
        // A layout the host refuses or changes is reported and skipped, with all its rates.
        if (! context.report.expect (accepted && plugin->channels() == channels, channelsName (channels) + " buses",
                                     "host has " + juce::String (plugin->channels()) + " input channels"))
            continue;

        for (const auto rate : rates)
        {
            std::vector<Run> runs;
            for (const auto block : blocks)
                runs.push_back (runOnePreparation (*plugin, rate, block, expectedLatency));

            const auto stereoTone = stereoTones.find (rate);
            // Mono gets the stereo tone stored for the same rate, if there is one; stereo gets
            // none.
            reportRate (context, *plugin, rate, runs, expectedLatency,
                        channels == 1 && stereoTone != stereoTones.end() ? &stereoTone->second : nullptr);

            if (channels == 2)
                stereoTones[rate] = runs.front().tone;

            // Only LV2 is given oversized blocks, compared with this rate's reference tone.
            if (! context.isVst3())
                checkOversizedBlocks (context, *plugin, rate, runs.front().tone);
        }
    }
}
} // namespace validation
