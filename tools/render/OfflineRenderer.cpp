/*
 * Renders one audio file through a fresh plug-in processor into a WAV or AIFF file. render checks
 * paths, settings, format, channel count, rate and whether the input holds all its frames before
 * any processing; it then sets a matching mono or stereo layout, applies a state file and then the
 * parameter assignments, and prepares the processor. Blocks are read, processed, stripped of the
 * processor's latency, extended with a silent tail, measured, optionally dithered and written to a
 * temporary file that replaces the output only at the end. isSameFile serves render and the batch
 * planner alike.
 */
#include "OfflineRenderer.h"

#include "../../processor/PluginProcessor.h"
#include "ParameterAssignment.h"

#include <filesystem>
#include <optional>

namespace
{
constexpr double lowestRate = 8000.0;
constexpr double highestRate = 384000.0;

// Chosen by extension alone; any other extension returns null and render fails.
std::unique_ptr<juce::AudioFormat> formatForOutput (const juce::File& file)
{
    if (file.hasFileExtension ("wav"))
        return std::make_unique<juce::WavAudioFormat>();
    if (file.hasFileExtension ("aif;aiff"))
        return std::make_unique<juce::AiffAudioFormat>();
    return {};
}

juce::Result applyStateFile (const juce::File& file, AmbrelAcousticAudioProcessor& processor)
{
    juce::MemoryBlock data;
    if (! file.existsAsFile() || ! file.loadFileAsData (data))
        return juce::Result::fail ("cannot read state file " + file.getFullPathName());

    // The processor's own restore checks the state as a host's would; here the user needs to
    // know when it refuses one.
    if (! processor.restoreState (data.getData(), static_cast<int> (data.getSize())))
        return juce::Result::fail (file.getFullPathName() + " is not a saved state of this plug-in");

    return juce::Result::ok();
}

/** How many frames a WAV or AIFF file really holds. A header can promise more when the file was
    cut short, and the readers then give silence for what is missing. */
juce::int64 framesHeldBy (const juce::File& file, juce::int64 framesPromised)
{
    juce::WavAudioFormat wav;
    juce::AiffAudioFormat aiff;
    // The first format whose mapped reader accepts the file decides; a file that neither reads
    // falls back to the header's count, so it is never reported as cut short.
    for (auto* format : { static_cast<juce::AudioFormat*> (&wav), static_cast<juce::AudioFormat*> (&aiff) })
        if (const std::unique_ptr<juce::MemoryMappedAudioFormatReader> mapped (format->createMemoryMappedReader (file));
            mapped != nullptr)
            return mapped->mapEntireFile() ? mapped->getMappedSection().getEnd() : 0;

    return framesPromised;
}

/** TPDF dither for 16-bit output: the difference of two uniform values, one step peak each way.
    Each channel draws from a fixed sequence of its own, so that the same command gives the same
    bytes whatever the block size, and a file rendered in a batch comes out as it does alone. */
class SixteenBitDither
{
public:
    // Every render seeds the same way, so the noise is the same from run to run.
    explicit SixteenBitDither (int numChannels)
    {
        for (int ch = 0; ch < numChannels; ++ch)
            generators.emplace_back (firstSeed + ch);
    }

    // Only kept frames are dithered, and each consumes two draws per channel in frame order, so
    // block size 1 and 512 draw the same values for each frame.
    void apply (juce::AudioBuffer<float>& block, int start, int length)
    {
        for (int ch = 0; ch < block.getNumChannels(); ++ch)
        {
            auto& random = generators[static_cast<size_t> (ch)];
            auto* samples = block.getWritePointer (ch, start);
            for (int i = 0; i < length; ++i)
            {
                const auto first = random.nextFloat();
                const auto second = random.nextFloat();
                // first - second lies in (-1, 1) with a triangular shape; with the offset the
                // addition spans (-0.5, 1.5) steps, e.g. 0.7 and 0.2 give exactly one step.
                samples[i] += (roundingOffset + first - second) * step;
            }
        }
    }

private:
    static constexpr juce::int64 firstSeed = 0x4f5255;
    static constexpr float step = 1.0f / 32768.0f;
    // JUCE's 16-bit writers truncate towards minus infinity; half a step more makes that a rounding.
    static constexpr float roundingOffset = 0.5f;
    std::vector<juce::Random> generators;
};
} // namespace

bool OfflineRenderer::isSameFile (const juce::File& a, const juce::File& b)
{
    // Two existing names are compared as files, which sees through links of the folders on the
    // way as well; a file still to be written only by its name.
    // u8path: on Windows a plain std::string is taken in the ANSI code page, not as UTF-8.
    std::error_code error;
    // equivalent fails with an error when a name does not exist yet, giving false; the fallback
    // then compares the full paths after following links.
    return std::filesystem::equivalent (std::filesystem::u8path (a.getFullPathName().toStdString()),
                                        std::filesystem::u8path (b.getFullPathName().toStdString()), error)
           || a.getLinkedTarget().getFullPathName() == b.getLinkedTarget().getFullPathName();
}

juce::Result OfflineRenderer::checkSettings (const Settings& settings)
{
    if (! (settings.bitDepth == 16 || settings.bitDepth == 24 || settings.bitDepth == 32))
        return juce::Result::fail ("--bits must be 16, 24 or 32");
    if (settings.blockSize < 1 || settings.blockSize > maxBlockSize)
        return juce::Result::fail ("block size must be 1 .. " + juce::String (maxBlockSize));
    // The negated range test rejects a NaN tail too.
    if (! (settings.tailSeconds >= 0.0 && settings.tailSeconds <= maxTailSeconds))
        return juce::Result::fail ("tail must be 0 .. " + juce::String (maxTailSeconds) + " seconds");
    return juce::Result::ok();
}

juce::Result OfflineRenderer::render (const Settings& settings, Report& report,
                                      const std::function<void (double)>& progress)
{
    if (settings.input.isDirectory())
        return juce::Result::fail ("the input is a folder, not an audio file: " + settings.input.getFullPathName());
    if (! settings.input.existsAsFile())
        return juce::Result::fail ("input file not found: " + settings.input.getFullPathName());
    if (isSameFile (settings.input, settings.output))
        return juce::Result::fail ("the output would overwrite the input: " + settings.output.getFullPathName());
    if (settings.output.isDirectory())
        return juce::Result::fail ("the output is a folder: " + settings.output.getFullPathName());
    if (auto result = checkSettings (settings); result.failed())
        return result;

    // The input may be any format JUCE reads by default, but the output must be WAV or AIFF.
    auto outputFormat = formatForOutput (settings.output);
    if (outputFormat == nullptr)
        return juce::Result::fail ("unsupported output format (use .wav, .aif or .aiff): "
                                   + settings.output.getFileName());
    if (! outputFormat->getPossibleBitDepths().contains (settings.bitDepth))
        return juce::Result::fail (outputFormat->getFormatName() + " cannot be written with "
                                   + juce::String (settings.bitDepth) + " bits");

    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    const std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (settings.input));
    if (reader == nullptr)
        return juce::Result::fail ("unsupported or unreadable audio file: " + settings.input.getFullPathName());

    const auto rate = reader->sampleRate;
    const auto numChannels = static_cast<int> (reader->numChannels);
    if (numChannels < 1 || numChannels > 2)
        return juce::Result::fail ("the plug-in takes mono or stereo; the input has " + juce::String (numChannels)
                                   + " channels");
    // Written negated so a NaN rate is refused as well.
    if (! (rate >= lowestRate && rate <= highestRate))
        return juce::Result::fail ("unsupported sample rate " + juce::String (rate) + " Hz (8000 .. 384000)");

    const auto inputFrames = reader->lengthInSamples;
    // Only fewer frames than promised fail; a reader on a cut file would otherwise pad the rest
    // with silence.
    if (const auto held = framesHeldBy (settings.input, inputFrames); held < inputFrames)
        return juce::Result::fail ("the input is cut short: its header promises " + juce::String (inputFrames)
                                   + " frames, the file holds " + juce::String (held) + ": "
                                   + settings.input.getFullPathName());

    // A new processor per render, with input and output buses both matching the file's channel
    // count.
    AmbrelAcousticAudioProcessor processor;
    const auto set = numChannels == 1 ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo();
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (set);
    layout.outputBuses.add (set);
    processor.setBusesLayout (layout);

    if (settings.stateFile != juce::File())
        if (auto result = applyStateFile (settings.stateFile, processor); result.failed())
            return result;
    // Assignments come after the state file, so a value given on the command line overrides the
    // saved one.
    if (auto result = ParameterAssignment::applyAll (settings.assignments, processor.apvts); result.failed())
        return result;

    processor.setRateAndBufferSizeDetails (rate, settings.blockSize);
    processor.prepareToPlay (rate, settings.blockSize);
    // Read after prepareToPlay, so it is the latency at this rate and block size.
    const auto latency = processor.getLatencySamples();

    // Written next to the output and moved into place at the end: a failed render leaves nothing.
    const juce::TemporaryFile temporary (settings.output);
    std::unique_ptr<juce::AudioFormatWriter> writer;
    {
        auto stream = temporary.getFile().createOutputStream();
        if (stream == nullptr)
            return juce::Result::fail ("cannot write " + settings.output.getFullPathName());
        writer.reset (outputFormat->createWriterFor (stream.get(), rate, static_cast<unsigned int> (numChannels),
                                                     settings.bitDepth, {}, 0));
        if (writer == nullptr)
            return juce::Result::fail ("cannot write " + settings.output.getFullPathName());
        // On success the writer owns the stream; when createWriterFor fails, the unique_ptr still
        // holds the stream and deletes it on return.
        stream.release(); // the writer owns it now
    }

    // Integer files cannot hold values beyond full scale, so clipping is reported only for 16 and
    // 24 bits.
    const auto integerOutput = settings.bitDepth < 32;
    std::optional<SixteenBitDither> dither;
    if (settings.bitDepth == 16 && settings.dither == Dither::tpdf)
        dither.emplace (numChannels);

    const auto outputFrames = inputFrames + static_cast<juce::int64> (settings.tailSeconds * rate);
    // E.g. 48000 input frames and a 2 s tail at 48 kHz give 144000 output frames; with 64 frames
    // of latency, 144064 are processed.
    const auto framesToProcess = outputFrames + latency;

    juce::AudioBuffer<float> block (numChannels, settings.blockSize);
    juce::MidiBuffer midi;
    double sumOfSquares = 0.0;
    float peak = 0.0f;
    juce::int64 clipped = 0;
    juce::int64 written = 0;

    for (juce::int64 position = 0; position < framesToProcess; position += settings.blockSize)
    {
        const auto length = static_cast<int> (std::min<juce::int64> (settings.blockSize, framesToProcess - position));
        // Cleared so the tail, and any part of a block past the input's end, is silence.
        block.clear();
        if (position < inputFrames)
            reader->read (&block, 0, length, position, true, numChannels > 1);

        // The view covers only `length` frames, so the processor sees the shorter final block at
        // its true size.
        juce::AudioBuffer<float> view (block.getArrayOfWritePointers(), numChannels, length);
        processor.processBlock (view, midi);

        // The first `latency` frames are the processor's delay, not the signal.
        const auto skip = static_cast<int> (std::clamp<juce::int64> (latency - position, 0, length));
        // Capped so the file ends after inputFrames plus the tail, whatever the block size.
        const auto keep = static_cast<int> (std::min<juce::int64> (length - skip, outputFrames - written));
        if (keep <= 0)
            continue;

        for (int ch = 0; ch < numChannels; ++ch)
        {
            const auto* samples = view.getReadPointer (ch, skip);
            for (int i = 0; i < keep; ++i)
            {
                // Peak, clipping and RMS are measured before dither is added.
                const auto magnitude = std::abs (samples[i]);
                peak = juce::jmax (peak, magnitude);
                clipped += magnitude > 1.0f ? 1 : 0;
                sumOfSquares += static_cast<double> (samples[i]) * samples[i];
            }
        }

        if (dither.has_value())
            dither->apply (view, skip, keep);

        if (! writer->writeFromAudioSampleBuffer (view, skip, keep))
            return juce::Result::fail ("cannot write " + settings.output.getFullPathName());
        written += keep;

        if (progress)
            progress (static_cast<double> (position + length) / static_cast<double> (framesToProcess));
    }

    // Destroying the writer finishes and closes the temporary file before it is moved.
    writer.reset();
    if (! temporary.overwriteTargetFileWithTemporary())
        return juce::Result::fail ("cannot replace " + settings.output.getFullPathName()
                                   + ": it is read-only or open in another program, and was left as it was");

    report.sampleRate = rate;
    report.numChannels = numChannels;
    report.numFrames = written;
    report.latencySamples = latency;
    report.peakDb = juce::Decibels::gainToDecibels (peak, -100.0f);
    // The mean is over every sample of every channel, e.g. 1000 stereo frames divide by 2000; an
    // empty output reports the -100 dB floor.
    const auto rms = written > 0 ? std::sqrt (sumOfSquares / static_cast<double> (written * numChannels)) : 0.0;
    report.rmsDb = juce::Decibels::gainToDecibels (static_cast<float> (rms), -100.0f);
    report.clippedSamples = integerOutput ? clipped : 0;
    return juce::Result::ok();
}
