// An hour of audio at 48 kHz through the processor, in host blocks of 256 samples, while the
// host automates every parameter at random. Passages of the demo phrase alternate with digital
// silence, noise at the bottom of the float range and loud low and high sines, so that filters
// ring out into the range where denormals would appear.
//
// The test is built in the RealtimeSanitizer build, which stops it at the first allocation,
// lock or system call inside the audio callback. It checks that every output sample is finite
// and that an hour of use leaves the processor as cheap to run as it was: the same reference
// passage, with the same settings, is timed at the start and at the end.

#include "ProcessorHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <random>
#include <vector>

using test_support::setParameter;

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 256;
constexpr double soakSeconds = 3600.0;
constexpr double referencePassageSeconds = 20.0;

// Thread CPU time, so that other processes on the machine barely matter; a creeping denormal
// costs tens of times more, not a factor of two.
constexpr double allowedSlowdown = 2.0;

int blocksIn (double seconds) { return static_cast<int> (seconds * sampleRate / blockSize); }

/** The demo phrase as a stereo pair: the second microphone a little later than the first. */
juce::AudioBuffer<float> loadPhrase()
{
    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    const std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (juce::File (AMBREL_DEMO_PHRASE)));
    if (reader == nullptr)
        return {};

    constexpr int secondMicrophoneDelay = 29;
    const auto length = static_cast<int> (reader->lengthInSamples);
    juce::AudioBuffer<float> phrase (2, length + secondMicrophoneDelay);
    phrase.clear();
    reader->read (&phrase, 0, length, 0, true, false);
    phrase.copyFrom (1, secondMicrophoneDelay, phrase, 0, 0, length);
    return phrase;
}

long long threadCpuNanoseconds()
{
    timespec now {};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<long long> (now.tv_sec) * 1000000000LL + now.tv_nsec;
}

double median (std::vector<long long> values)
{
    const auto middle = values.begin() + static_cast<std::ptrdiff_t> (values.size() / 2);
    std::nth_element (values.begin(), middle, values.end());
    return static_cast<double> (*middle);
}

/** The source of the soak's input: passages of random kind, level and length. */
class PassageSource
{
public:
    PassageSource (const juce::AudioBuffer<float>& phraseToPlay, std::mt19937& randomness) :
        phrase (phraseToPlay), random (randomness)
    {
    }

    void fill (juce::AudioBuffer<float>& block)
    {
        if (remaining <= 0)
            startPassage();

        for (int i = 0; i < block.getNumSamples(); ++i, ++position)
            for (int ch = 0; ch < block.getNumChannels(); ++ch)
                block.setSample (ch, i, nextSample (ch));

        remaining -= block.getNumSamples();
    }

    /** Plays the phrase from its start at a fixed level, then silence, each for the reference time. */
    void fillReference (juce::AudioBuffer<float>& block, int blockIndex)
    {
        const auto start = blockIndex * block.getNumSamples();
        const auto phraseSamples = blocksIn (referencePassageSeconds) * block.getNumSamples();

        for (int i = 0; i < block.getNumSamples(); ++i)
            for (int ch = 0; ch < block.getNumChannels(); ++ch)
                block.setSample (ch, i, start + i < phraseSamples ? 0.25f * phraseSample (ch, start + i) : 0.0f);
    }

private:
    enum class Kind
    {
        phrase,
        silence,
        faintNoise,
        lowSine,
        highSine
    };

    void startPassage()
    {
        constexpr Kind kinds[] { Kind::phrase,  Kind::phrase,  Kind::phrase,     Kind::phrase,  Kind::phrase,
                                 Kind::silence, Kind::silence, Kind::faintNoise, Kind::lowSine, Kind::highSine };
        kind = kinds[std::uniform_int_distribution<size_t> (0, std::size (kinds) - 1) (random)];
        remaining = static_cast<int> (std::uniform_real_distribution<double> (1.0, 20.0) (random) * sampleRate);
        position = std::uniform_int_distribution<int> (0, phrase.getNumSamples() - 1) (random);

        const auto levelDb = kind == Kind::faintNoise
                                 ? std::uniform_real_distribution<float> (-160.0f, -100.0f) (random)
                                 : std::uniform_real_distribution<float> (-40.0f, 6.0f) (random);
        gain = juce::Decibels::decibelsToGain (levelDb, -200.0f);
    }

    float phraseSample (int channel, int index) const
    {
        return phrase.getSample (channel, index % phrase.getNumSamples());
    }

    float nextSample (int channel)
    {
        constexpr auto twoPi = juce::MathConstants<double>::twoPi;
        const auto t = static_cast<double> (position) / sampleRate;

        switch (kind)
        {
            case Kind::phrase:
                return gain * phraseSample (channel, position);
            case Kind::silence:
                return 0.0f;
            case Kind::faintNoise:
                return gain * std::uniform_real_distribution<float> (-1.0f, 1.0f) (random);
            case Kind::lowSine:
                return gain * static_cast<float> (std::sin (twoPi * 41.0 * t));
            case Kind::highSine:
                return gain * static_cast<float> (std::sin (twoPi * 15200.0 * t));
        }
        return 0.0f;
    }

    const juce::AudioBuffer<float>& phrase;
    std::mt19937& random;
    Kind kind = Kind::silence;
    int remaining = 0;
    int position = 0;
    float gain = 0.0f;
};

/** Moves the parameters as a host's automation lanes would: jumps, sweeps, and short bypasses. */
class RandomAutomation
{
public:
    RandomAutomation (AmbrelAcousticAudioProcessor& processorToMove, std::mt19937& randomness) :
        processor (processorToMove), random (randomness)
    {
    }

    void beforeBlock()
    {
        auto chance = [this] (int oneIn) { return std::uniform_int_distribution<int> (0, oneIn - 1) (random) == 0; };
        const auto& parameters = processor.getParameters();

        // Index 0 is BYPASS, which engages rarely and briefly, so that the chain does the work.
        if (chance (16))
            parameters[pickControl()]->setValueNotifyingHost (unitValue());

        if (sweepBlocksLeft == 0 && chance (200))
        {
            sweepIndex = pickControl();
            sweepBlocksLeft = std::uniform_int_distribution<int> (20, 400) (random);
            sweepStep = (unitValue() - parameters[sweepIndex]->getValue()) / static_cast<float> (sweepBlocksLeft);
        }

        if (sweepBlocksLeft > 0)
        {
            auto* parameter = parameters[sweepIndex];
            parameter->setValueNotifyingHost (juce::jlimit (0.0f, 1.0f, parameter->getValue() + sweepStep));
            --sweepBlocksLeft;
        }

        if (bypassBlocksLeft > 0 && --bypassBlocksLeft == 0)
            parameters[0]->setValueNotifyingHost (0.0f);
        else if (bypassBlocksLeft == 0 && chance (2000))
        {
            bypassBlocksLeft = std::uniform_int_distribution<int> (20, 600) (random);
            parameters[0]->setValueNotifyingHost (1.0f);
        }
    }

private:
    int pickControl() { return std::uniform_int_distribution<int> (1, processor.getParameters().size() - 1) (random); }
    float unitValue() { return std::uniform_real_distribution<float> (0.0f, 1.0f) (random); }

    AmbrelAcousticAudioProcessor& processor;
    std::mt19937& random;
    int sweepIndex = 1;
    int sweepBlocksLeft = 0;
    float sweepStep = 0.0f;
    int bypassBlocksLeft = 0;
};

const test_support::Settings referenceSettings {
    { "BYPASS", 0.0f },    { "IN_GAIN", 6.0f },   { "OUT_GAIN", -6.0f }, { "INPUT_SOURCE", 1.0f },
    { "HPF_STATE", 1.0f }, { "LPF_STATE", 1.0f }, { "CUERPO", 6.0f },    { "MADERA", 6.0f },
    { "FOCO", 6.0f },      { "BRILLO", 6.0f },    { "COMPRESOR", 0.5f }, { "COMP_ROUTING", 0.0f }
};

struct ReferenceCost
{
    double phraseNsPerBlock = 0.0;
    double silenceNsPerBlock = 0.0;
};

class Soak : public ::testing::Test
{
protected:
    /** Processes one block and checks it; returns the thread CPU time it took. */
    long long processBlock()
    {
        const auto start = threadCpuNanoseconds();
        processor->processBlock (block, midi);
        const auto cost = threadCpuNanoseconds() - start;

        ++blocksProcessed;
        for (int ch = 0; ch < block.getNumChannels(); ++ch)
            for (int i = 0; i < block.getNumSamples(); ++i)
                if (! std::isfinite (block.getSample (ch, i)))
                    ++nonFiniteSamples;

        return cost;
    }

    /** Every stage at work on the reference passage: the phrase, then silence. */
    ReferenceCost timeReferencePassage()
    {
        for (const auto& [id, value] : referenceSettings)
            setParameter (*processor, id, value);

        const auto blocksPerHalf = blocksIn (referencePassageSeconds);
        std::vector<long long> phraseCosts, silenceCosts;

        for (int b = 0; b < 2 * blocksPerHalf; ++b)
        {
            source->fillReference (block, b);
            (b < blocksPerHalf ? phraseCosts : silenceCosts).push_back (processBlock());
        }

        return { median (phraseCosts), median (silenceCosts) };
    }

    const juce::AudioBuffer<float> phrase = loadPhrase();
    std::mt19937 random { 20261212 };
    std::unique_ptr<AmbrelAcousticAudioProcessor> processor =
        test_support::makePreparedProcessor (sampleRate, blockSize, 2, referenceSettings);
    std::unique_ptr<PassageSource> source = std::make_unique<PassageSource> (phrase, random);
    juce::AudioBuffer<float> block { 2, blockSize };
    juce::MidiBuffer midi;
    long long blocksProcessed = 0;
    long long nonFiniteSamples = 0;
};
} // namespace

TEST_F (Soak, AnHourOfAutomatedAudioStaysFiniteAndAsCheapAsAtTheStart)
{
    ASSERT_GT (phrase.getNumSamples(), 0) << "the demo phrase " << AMBREL_DEMO_PHRASE << " could not be read";

    const auto atStart = timeReferencePassage();

    RandomAutomation automation (*processor, random);
    const auto soakBlocks = blocksIn (soakSeconds) - 4 * blocksIn (referencePassageSeconds);
    for (int b = 0; b < soakBlocks; ++b)
    {
        automation.beforeBlock();
        source->fill (block);
        processBlock();
    }

    const auto atEnd = timeReferencePassage();

    std::printf ("Soak: %lld blocks of %d samples at %.0f Hz (%.0f s of audio)\n", blocksProcessed, blockSize,
                 sampleRate, static_cast<double> (blocksProcessed) * blockSize / sampleRate);
    std::printf ("Soak: CPU per block, phrase  %.0f ns at the start, %.0f ns at the end\n", atStart.phraseNsPerBlock,
                 atEnd.phraseNsPerBlock);
    std::printf ("Soak: CPU per block, silence %.0f ns at the start, %.0f ns at the end\n", atStart.silenceNsPerBlock,
                 atEnd.silenceNsPerBlock);

    EXPECT_EQ (nonFiniteSamples, 0);
    EXPECT_LE (atEnd.phraseNsPerBlock, allowedSlowdown * atStart.phraseNsPerBlock);
    EXPECT_LE (atEnd.silenceNsPerBlock, allowedSlowdown * atStart.silenceNsPerBlock);
}
