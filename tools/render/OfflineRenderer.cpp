#include "OfflineRenderer.h"

#include "../../processor/PluginProcessor.h"
#include "ParameterAssignment.h"

namespace
{
constexpr double lowestRate = 8000.0;
constexpr double highestRate = 384000.0;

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

    // The processor ignores malformed states without a word; here the user needs to know.
    const auto xml = juce::AudioProcessor::getXmlFromBinary (data.getData(), static_cast<int> (data.getSize()));
    if (xml == nullptr || ! xml->getTagName().equalsIgnoreCase (processor.apvts.state.getType().toString()))
        return juce::Result::fail (file.getFullPathName() + " is not a saved state of this plug-in");

    processor.setStateInformation (data.getData(), static_cast<int> (data.getSize()));
    return juce::Result::ok();
}

bool sameFile (const juce::File& a, const juce::File& b)
{
    return a.getLinkedTarget().getFullPathName() == b.getLinkedTarget().getFullPathName()
           || (a.existsAsFile() && b.existsAsFile() && a.getLinkedTarget() == b.getLinkedTarget());
}
} // namespace

juce::Result OfflineRenderer::render (const Settings& settings, Report& report,
                                      const std::function<void (double)>& progress)
{
    if (! settings.input.existsAsFile())
        return juce::Result::fail ("input file not found: " + settings.input.getFullPathName());
    if (sameFile (settings.input, settings.output))
        return juce::Result::fail ("the output would overwrite the input: " + settings.output.getFullPathName());
    if (settings.output.isDirectory())
        return juce::Result::fail ("the output is a folder: " + settings.output.getFullPathName());

    auto outputFormat = formatForOutput (settings.output);
    if (outputFormat == nullptr)
        return juce::Result::fail ("unsupported output format (use .wav, .aif or .aiff): "
                                   + settings.output.getFileName());
    if (! outputFormat->getPossibleBitDepths().contains (settings.bitDepth))
        return juce::Result::fail (outputFormat->getFormatName() + " cannot be written with "
                                   + juce::String (settings.bitDepth) + " bits");
    if (settings.blockSize < 1 || settings.blockSize > 65536)
        return juce::Result::fail ("block size must be 1 .. 65536");
    if (! (settings.tailSeconds >= 0.0 && settings.tailSeconds <= 60.0))
        return juce::Result::fail ("tail must be 0 .. 60 seconds");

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
    if (! (rate >= lowestRate && rate <= highestRate))
        return juce::Result::fail ("unsupported sample rate " + juce::String (rate) + " Hz (8000 .. 384000)");

    AmbrelAcousticAudioProcessor processor;
    const auto set = numChannels == 1 ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo();
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (set);
    layout.outputBuses.add (set);
    processor.setBusesLayout (layout);

    if (settings.stateFile != juce::File())
        if (auto result = applyStateFile (settings.stateFile, processor); result.failed())
            return result;
    if (auto result = ParameterAssignment::applyAll (settings.assignments, processor.apvts); result.failed())
        return result;

    processor.setRateAndBufferSizeDetails (rate, settings.blockSize);
    processor.prepareToPlay (rate, settings.blockSize);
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
        stream.release(); // the writer owns it now
    }

    const auto inputFrames = reader->lengthInSamples;
    const auto outputFrames = inputFrames + static_cast<juce::int64> (settings.tailSeconds * rate);
    const auto framesToProcess = outputFrames + latency;

    juce::AudioBuffer<float> block (numChannels, settings.blockSize);
    juce::MidiBuffer midi;
    double sumOfSquares = 0.0;
    float peak = 0.0f;
    juce::int64 written = 0;

    for (juce::int64 position = 0; position < framesToProcess; position += settings.blockSize)
    {
        const auto length = static_cast<int> (std::min<juce::int64> (settings.blockSize, framesToProcess - position));
        block.clear();
        if (position < inputFrames)
            reader->read (&block, 0, length, position, true, numChannels > 1);

        juce::AudioBuffer<float> view (block.getArrayOfWritePointers(), numChannels, length);
        processor.processBlock (view, midi);

        // The first `latency` frames are the processor's delay, not the signal.
        const auto skip = static_cast<int> (std::clamp<juce::int64> (latency - position, 0, length));
        const auto keep = static_cast<int> (std::min<juce::int64> (length - skip, outputFrames - written));
        if (keep <= 0)
            continue;

        for (int ch = 0; ch < numChannels; ++ch)
        {
            const auto* samples = view.getReadPointer (ch, skip);
            for (int i = 0; i < keep; ++i)
            {
                peak = juce::jmax (peak, std::abs (samples[i]));
                sumOfSquares += static_cast<double> (samples[i]) * samples[i];
            }
        }

        if (! writer->writeFromAudioSampleBuffer (view, skip, keep))
            return juce::Result::fail ("cannot write " + settings.output.getFullPathName());
        written += keep;

        if (progress)
            progress (static_cast<double> (position + length) / static_cast<double> (framesToProcess));
    }

    writer.reset();
    if (! temporary.overwriteTargetFileWithTemporary())
        return juce::Result::fail ("cannot write " + settings.output.getFullPathName());

    report.sampleRate = rate;
    report.numChannels = numChannels;
    report.numFrames = written;
    report.latencySamples = latency;
    report.peakDb = juce::Decibels::gainToDecibels (peak, -100.0f);
    const auto rms = written > 0 ? std::sqrt (sumOfSquares / static_cast<double> (written * numChannels)) : 0.0;
    report.rmsDb = juce::Decibels::gainToDecibels (static_cast<float> (rms), -100.0f);
    return juce::Result::ok();
}
