// Restores arbitrary bytes as a saved state. Whatever the bytes, a processor either keeps all
// its settings or takes a complete, valid set from them, and goes on processing.
//
// "Complete" is checked without knowing the format: two processors that hold different
// settings restore the same bytes. A restore that takes over only part of a state leaves some
// of the old settings in place, and the two then disagree.

#include "FuzzTarget.h"

#include "../../processor/PluginProcessor.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>

namespace
{
using fuzz_support::require;

constexpr int numParameters = 12;
using Settings = std::array<float, numParameters>;

// Host order. Every parameter differs between the two sets, and both differ from the defaults
// wherever the parameter has a third value to offer.
constexpr Settings firstSettings { 1.0f, 7.5f, -3.2f, 2.0f, 0.0f, 1.0f, -4.4f, 11.9f, 0.3f, -15.0f, 0.707f, 0.0f };
constexpr Settings secondSettings { 0.0f, -20.1f, 13.0f, 1.0f, 1.0f, 0.0f, 9.6f, -2.5f, -11.0f, 6.4f, 0.125f, 1.0f };
constexpr int firstWidth = 777;
constexpr int secondWidth = 1333;

constexpr double sampleRate = 48000.0;
constexpr int blockSize = 64;

class RestoringProcessor
{
public:
    RestoringProcessor (const Settings& settingsToHold, int widthToHold) :
        settings (settingsToHold), width (widthToHold)
    {
        processor.prepareToPlay (sampleRate, blockSize);
    }

    /** Puts the processor's own settings back before the next restore. */
    void hold()
    {
        const auto& parameters = processor.getParameters();
        for (int i = 0; i < numParameters; ++i)
        {
            auto* parameter = static_cast<juce::RangedAudioParameter*> (parameters[i]);
            parameter->setValueNotifyingHost (parameter->convertTo0to1 (settings[static_cast<size_t> (i)]));
        }

        processor.editorWidth = width;
        held = current();
        processor.reset();
    }

    void restore (const std::uint8_t* data, size_t size)
    {
        processor.setStateInformation (data, static_cast<int> (size));
        restored = current();
    }

    bool changed() const { return restored != held || processor.editorWidth.load() != width; }

    void requireValidSettings() const
    {
        const auto& parameters = processor.getParameters();
        for (int i = 0; i < numParameters; ++i)
        {
            const auto& range = static_cast<juce::RangedAudioParameter*> (parameters[i])->getNormalisableRange();
            const auto value = restored[static_cast<size_t> (i)];
            require (std::isfinite (value) && value >= range.start && value <= range.end,
                     "every restored parameter is a number within its range");
        }

        const auto editorWidth = processor.editorWidth.load();
        require (editorWidth >= 480 && editorWidth <= 1600, "the restored editor width is within 480 ... 1600");
    }

    void requireStillProcesses()
    {
        juce::AudioBuffer<float> buffer (2, blockSize);
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < blockSize; ++i)
                buffer.setSample (ch, i, 0.25f * std::sin (0.13f * static_cast<float> (i)));

        juce::MidiBuffer midi;
        processor.processBlock (buffer, midi);

        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < blockSize; ++i)
                require (std::isfinite (buffer.getSample (ch, i)), "the processor still gives finite audio");
    }

    const Settings& restoredSettings() const { return restored; }
    int editorWidth() const { return processor.editorWidth.load(); }
    int heldWidth() const { return width; }

private:
    Settings current() const
    {
        Settings values {};
        const auto& parameters = processor.getParameters();
        for (int i = 0; i < numParameters; ++i)
        {
            const auto* parameter = static_cast<juce::RangedAudioParameter*> (parameters[i]);
            values[static_cast<size_t> (i)] = processor.apvts.getRawParameterValue (parameter->paramID)->load();
        }
        return values;
    }

    AmbrelAcousticAudioProcessor processor;
    const Settings settings;
    const int width;
    Settings held {}, restored {};
};
} // namespace

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    // The parameter tree runs a timer, which needs a message manager.
    fuzz_support::startJuce();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, size_t size)
{
    static RestoringProcessor first (firstSettings, firstWidth), second (secondSettings, secondWidth);

    for (auto* instance : { &first, &second })
    {
        instance->hold();
        instance->restore (data, size);
        instance->requireValidSettings();
    }

    if (first.changed() || second.changed())
    {
        require (first.restoredSettings() == second.restoredSettings(),
                 "a restore takes every parameter from the state, none from the settings held before");

        const auto bothKeptWidth =
            first.editorWidth() == first.heldWidth() && second.editorWidth() == second.heldWidth();
        require (bothKeptWidth || first.editorWidth() == second.editorWidth(),
                 "a restore either keeps the editor width or takes it from the state");
    }

    first.requireStillProcesses();
    second.requireStillProcesses();
    return 0;
}
