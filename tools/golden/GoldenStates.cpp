/*
 * Builds the list of golden cases and the helpers that record, write, read back and render them.
 * cases() yields setUp functions, each of which is later applied to a processor's parameter tree;
 * valuesOf() reads that tree back in plain units. valuesText() and parseValues() turn those values
 * into text and back. writeInputSignal() and render() produce the fixed test signal and a state's
 * rendered output. The tree given to cases() is only read for its parameter list.
 */
#include "GoldenStates.h"

#include "FactoryPresets.h"
#include "OfflineRenderer.h"

namespace GoldenStates
{
namespace
{
constexpr double sampleRate = 48000.0;
// 12000 frames at 48 kHz make a 0.25 s signal.
constexpr int signalFrames = 12000;

// Sets a parameter by its 0..1 value, so 0 and 1 reach the two ends of any range. It fails with a
// message naming the ID when the tree has no such parameter.
juce::Result setNormalised (juce::AudioProcessorValueTreeState& parameters, const juce::String& id, float value)
{
    auto* parameter = parameters.getParameter (id);
    if (parameter == nullptr)
        return juce::Result::fail ("no parameter " + id);
    parameter->setValueNotifyingHost (value);
    return juce::Result::ok();
}
} // namespace

std::vector<Case> cases (juce::AudioProcessorValueTreeState& parameters)
{
    // The default case changes nothing, so its state is what a fresh processor saves.
    std::vector<Case> list { { "default", [] (auto&) { return juce::Result::ok(); } } };

    for (const auto& preset : factoryPresets())
        list.push_back (
            { "preset-" + factoryPresetSlug (preset), [&preset] (auto& p) { return applyFactoryPreset (preset, p); } });

    // Each ranged parameter adds two cases, ID-lowest and ID-highest. The ID is copied into the
    // lambda, so a case never refers back to this tree's parameter object.
    for (auto* parameter : parameters.processor.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
            for (const auto& [end, value] : { std::pair { "lowest", 0.0f }, std::pair { "highest", 1.0f } })
                list.push_back ({ ranged->getParameterID() + "-" + end,
                                  [id = ranged->getParameterID(), value = value] (auto& p)
                                  { return setNormalised (p, id, value); } });
    return list;
}

Values valuesOf (juce::AudioProcessorValueTreeState& parameters)
{
    Values values;
    for (auto* parameter : parameters.processor.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
            values[ranged->getParameterID()] = ranged->convertFrom0to1 (ranged->getValue());
    return values;
}

juce::String valuesText (const Values& values)
{
    juce::String text;
    // The map keeps IDs sorted, so the text is the same from run to run. A value gets nine
    // decimals, then trailing zeros and a bare dot are trimmed: 0.5 prints as 0.500000000 and ends
    // as 0.5, while 12 becomes 12. and then 12.
    for (const auto& [id, value] : values)
        text << id << "=" << juce::String (value, 9).trimCharactersAtEnd ("0").trimCharactersAtEnd (".") << "\n";
    return text;
}

Values parseValues (const juce::String& text)
{
    Values values;
    // Lines without '=' are skipped. A repeated ID keeps its last value, and text after '=' that
    // is not a number reads as 0.
    for (const auto& line : juce::StringArray::fromLines (text))
        if (line.containsChar ('='))
            values[line.upToFirstOccurrenceOf ("=", false, false)] =
                line.fromFirstOccurrenceOf ("=", false, false).getFloatValue();
    return values;
}

juce::File inputFile (const juce::File& folder) { return folder.getChildFile ("input.wav"); }

juce::Result writeInputSignal (const juce::File& file)
{
    // A low G with eight harmonics dying away, and 2 ms of noise 0.1 s in for the high bands.
    juce::AudioBuffer<float> signal (1, signalFrames);
    // A fixed seed makes the click the same on every run.
    juce::Random noise (27);
    for (int i = 0; i < signalFrames; ++i)
    {
        const auto t = i / sampleRate;
        double pluck = 0.0;
        // Eight harmonics of 98 Hz at amplitude 1/harmonic. The sum is scaled by 0.25 and decays
        // with a 0.08 s time constant.
        for (int harmonic = 1; harmonic <= 8; ++harmonic)
            pluck += std::sin (juce::MathConstants<double>::twoPi * 98.0 * harmonic * t) / harmonic;
        // The click covers |t - 0.1| < 0.001 s, about 96 frames at 48 kHz, of uniform noise within
        // ±0.3.
        const auto click = std::abs (t - 0.1) < 0.001 ? 0.3 * (2.0 * noise.nextDouble() - 1.0) : 0.0;
        signal.setSample (0, i, static_cast<float> (0.25 * pluck * std::exp (-t / 0.08) + click));
    }

    // Deleted first because createOutputStream on an existing file writes from its end.
    file.deleteFile();
    std::unique_ptr<juce::OutputStream> stream = file.createOutputStream();
    std::unique_ptr<juce::AudioFormatWriter> writer (
        stream == nullptr ? nullptr : juce::WavAudioFormat().createWriterFor (stream.get(), sampleRate, 1, 32, {}, 0));
    if (writer == nullptr)
        return juce::Result::fail ("cannot write " + file.getFullPathName());
    // Released only once createWriterFor has succeeded; on failure the unique_ptr still owns and
    // deletes the stream.
    stream.release(); // the writer owns it now
    return writer->writeFromAudioSampleBuffer (signal, 0, signalFrames)
               ? juce::Result::ok()
               : juce::Result::fail ("cannot write " + file.getFullPathName());
}

// Renders from the input file in the same folder; only the result is returned and the report is
// dropped.
juce::Result render (const juce::File& folder, const juce::File& stateFile, const juce::File& output)
{
    OfflineRenderer::Settings settings;
    settings.input = inputFile (folder);
    settings.output = output;
    settings.stateFile = stateFile;
    settings.bitDepth = 32;
    OfflineRenderer::Report report;
    return OfflineRenderer::render (settings, report);
}
} // namespace GoldenStates
