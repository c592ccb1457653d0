// Drives the processor as a careless or hostile host could: either bus layout, any sample
// rate and block size, blocks longer than announced or with more channels than prepared,
// parameters moved anywhere (NaN included), resets and re-preparations between blocks, and
// samples that are NaN, infinite, denormal or huge. Every host block lives in memory of its
// exact size, so AddressSanitizer stops any read or write outside it.
//
// What must hold: while the processor processes, its output is finite (the safety check
// silences a blown-up sub-block); only bypass, which plays the input delayed by the latency,
// or a block it cannot take may hand back the host's own non-finite samples. The published
// meter values stay numbers.

#include "FuzzTarget.h"

#include "../../processor/PluginProcessor.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

namespace
{
using fuzz_support::require;

constexpr double commonSampleRates[] { 44100.0, 48000.0, 88200.0,  96000.0,  176400.0, 192000.0,
                                       22050.0, 8000.0,  384000.0, 768000.0, 0.0,      -48000.0 };
constexpr int largestPreparedBlock = 4096;
constexpr int largestHostBlockFactor = 3;

// Keeps one input's work to a fraction of a second, so the fuzzer explores rather than waits.
constexpr std::int64_t samplesPerInput = 60000;

constexpr float nan = std::numeric_limits<float>::quiet_NaN();
constexpr float infinity = std::numeric_limits<float>::infinity();

constexpr float hostileSamples[] {
    nan,     infinity, -infinity, std::numeric_limits<float>::denorm_min(), -FLT_MIN * 0.5f, FLT_MAX, -FLT_MAX,
    1.0e20f, 1.0f,     -1.0f
};
constexpr float amplitudes[] { 0.0f, 1.0e-40f, 1.0e-6f, 0.01f, 0.5f, 1.0f, 8.0f, 1.0e4f, 1.0e20f, FLT_MAX };

enum class HostEvent
{
    moveParameter,
    moveParameterAnywhere,
    processBlock,
    reset,
    prepareAgain
};

// Parameter moves and blocks are what a host does most.
constexpr HostEvent hostEvents[] { HostEvent::moveParameter, HostEvent::moveParameter,         HostEvent::moveParameter,
                                   HostEvent::moveParameter, HostEvent::moveParameterAnywhere, HostEvent::processBlock,
                                   HostEvent::processBlock,  HostEvent::processBlock,          HostEvent::reset,
                                   HostEvent::prepareAgain };

constexpr float hostileNormalisedValues[] { nan, infinity, -infinity, -0.5f, 1.5f, 0.0f, 1.0f, 0.5f };

enum class Signal
{
    silence,
    sine,
    noise,
    anyFloat
};

constexpr Signal signals[] { Signal::silence, Signal::sine, Signal::noise, Signal::anyFloat };

/** A host's block with every channel in memory of exactly its length, so that AddressSanitizer
    stops any access outside it. A channel without samples still has an address, as from a host. */
class HostBlock
{
public:
    HostBlock (int numChannels, int numSamplesToHold) : length (numSamplesToHold)
    {
        for (int ch = 0; ch < numChannels; ++ch)
        {
            storage.push_back (std::make_unique<float[]> (static_cast<size_t> (length)));
            pointers.push_back (storage.back().get());
        }
    }

    int numChannels() const { return static_cast<int> (pointers.size()); }
    int numSamples() const { return length; }
    float* channel (int index) { return pointers[static_cast<size_t> (index)]; }
    const float* channel (int index) const { return pointers[static_cast<size_t> (index)]; }
    juce::AudioBuffer<float> asBuffer() { return { pointers.data(), numChannels(), length }; }

private:
    std::vector<std::unique_ptr<float[]>> storage;
    std::vector<float*> pointers;
    int length;
};

class HostSimulation
{
public:
    explicit HostSimulation (FuzzedDataProvider& source) : input (source) {}

    void run()
    {
        prepare();

        while (input.remaining_bytes() > 0 && samplesProcessed < samplesPerInput)
        {
            switch (input.PickValueInArray (hostEvents))
            {
                case HostEvent::moveParameter:
                    moveParameter (input.ConsumeProbability<float>());
                    break;
                case HostEvent::moveParameterAnywhere:
                    moveParameter (hostileNormalisedValue());
                    break;
                case HostEvent::processBlock:
                    processHostBlock();
                    break;
                case HostEvent::reset:
                    processor.reset();
                    break;
                case HostEvent::prepareAgain:
                    processor.releaseResources();
                    prepare();
                    break;
            }
        }
    }

private:
    void prepare()
    {
        layoutChannels = input.ConsumeBool() ? 2 : 1;
        const auto set = layoutChannels == 2 ? juce::AudioChannelSet::stereo() : juce::AudioChannelSet::mono();
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (set);
        layout.outputBuses.add (set);
        require (processor.setBusesLayout (layout), "mono and stereo layouts are accepted");

        const auto sampleRate = input.ConsumeBool() ? input.PickValueInArray (commonSampleRates)
                                                    : input.ConsumeFloatingPointInRange (8000.0, 768000.0);
        const auto blockSize = input.ConsumeIntegralInRange (-1, largestPreparedBlock);

        processor.setRateAndBufferSizeDetails (sampleRate, blockSize);
        processor.prepareToPlay (sampleRate, blockSize);
        preparedBlockSize = std::max (1, blockSize);
    }

    float hostileNormalisedValue()
    {
        return input.ConsumeBool() ? input.PickValueInArray (hostileNormalisedValues)
                                   : input.ConsumeFloatingPoint<float>();
    }

    void moveParameter (float normalisedValue)
    {
        const auto& parameters = processor.getParameters();
        parameters[input.ConsumeIntegralInRange (0, parameters.size() - 1)]->setValueNotifyingHost (normalisedValue);
    }

    void processHostBlock()
    {
        const auto numChannels =
            input.ConsumeIntegralInRange (0, 7) == 0 ? input.ConsumeIntegralInRange (1, 3) : layoutChannels;
        HostBlock block (numChannels, input.ConsumeIntegralInRange (0, largestHostBlockFactor * preparedBlockSize));
        fillSignal (block);

        const auto entersDryPath = numChannels <= layoutChannels;
        if (entersDryPath)
            noteNonFiniteInput (block);

        const auto bypassOn = processor.apvts.getRawParameterValue ("BYPASS")->load() > 0.5f;

        auto buffer = block.asBuffer();
        juce::MidiBuffer midi;
        processor.processBlock (buffer, midi);

        // Bypass plays the input delayed by the latency: a non-finite sample may come back
        // until it has left the delay line.
        const auto latency = processor.getLatencySamples();
        const auto hostSamplesMayReturn =
            ! entersDryPath || (bypassOn && lastNonFinitePosition >= streamPosition - latency);

        if (! hostSamplesMayReturn)
            for (int ch = 0; ch < numChannels; ++ch)
                for (int i = 0; i < block.numSamples(); ++i)
                    require (std::isfinite (block.channel (ch)[i]), "processed output is finite");

        requireMetersAreNumbers();

        if (entersDryPath)
            streamPosition += block.numSamples();
        samplesProcessed += block.numSamples();
    }

    void fillSignal (HostBlock& block)
    {
        const auto signal = input.PickValueInArray (signals);
        const auto amplitude = input.PickValueInArray (amplitudes);
        const auto step = input.ConsumeFloatingPointInRange (0.0f, 3.1f);

        for (int ch = 0; ch < block.numChannels(); ++ch)
            for (int i = 0; i < block.numSamples(); ++i)
                block.channel (ch)[i] = nextSample (signal, amplitude, step, i);

        if (block.numChannels() == 0 || block.numSamples() == 0)
            return;

        for (auto count = input.ConsumeIntegralInRange (0, 4); count > 0; --count)
        {
            auto* channel = block.channel (input.ConsumeIntegralInRange (0, block.numChannels() - 1));
            channel[input.ConsumeIntegralInRange (0, block.numSamples() - 1)] = input.PickValueInArray (hostileSamples);
        }
    }

    float nextSample (Signal signal, float amplitude, float step, int i)
    {
        switch (signal)
        {
            case Signal::silence:
                return 0.0f;
            case Signal::sine:
                return amplitude * std::sin (step * static_cast<float> (i));
            case Signal::noise:
                return amplitude * (static_cast<float> (i * 7919 % 2003) / 1001.5f - 1.0f);
            case Signal::anyFloat:
                return input.ConsumeFloatingPoint<float>();
        }
        return 0.0f;
    }

    void noteNonFiniteInput (const HostBlock& block)
    {
        for (int ch = 0; ch < block.numChannels(); ++ch)
            for (int i = 0; i < block.numSamples(); ++i)
                if (! std::isfinite (block.channel (ch)[i]))
                    lastNonFinitePosition = std::max (lastNonFinitePosition, streamPosition + i);
    }

    void requireMetersAreNumbers() const
    {
        const auto values = processor.getMeterValues();
        for (const auto levelDb : { values.inputLevelDb, values.outputLevelDb })
        {
            require (std::isfinite (levelDb) && levelDb >= -100.0f,
                     "a published level is a number of at least -100 dB");
        }

        const auto reductionDb = processor.getMeterValues().gainReductionDb;
        require (std::isfinite (reductionDb) && reductionDb <= 0.0f,
                 "the published gain reduction is a number of at most 0 dB");
    }

    FuzzedDataProvider& input;
    AmbrelAcousticAudioProcessor processor;
    int layoutChannels = 2;
    int preparedBlockSize = 1;
    std::int64_t streamPosition = 0;
    std::int64_t lastNonFinitePosition = std::numeric_limits<std::int64_t>::min() / 2;
    std::int64_t samplesProcessed = 0;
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
    FuzzedDataProvider input (data, size);
    HostSimulation host (input);
    host.run();
    return 0;
}
