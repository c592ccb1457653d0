#include "PluginProcessor.h"

#include "../editor/PluginEditor.h"
#include "SavedStateText.h"

#include <cstring>
#include <type_traits>

namespace
{

/** "VC2!", the framework's marker of a binary XML state. */
constexpr juce::uint32 stateMagicNumber = 0x21324356;
} // namespace

AmbrelAcousticAudioProcessor::AmbrelAcousticAudioProcessor() :
    AudioProcessor (BusesProperties()
                        .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                        .withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
    apvts (*this, nullptr, "PARAMETERS", createParameterLayout()), parameters (apvts)
{
    // Known before the first activation, so that the host is never asked to restart for it.
    setLatencySamples (
        juce::roundToInt (SaturationStage::designLatencyInSamples() + SingleKnobCompressor::designLatencyInSamples()));
}

AmbrelAcousticAudioProcessor::~AmbrelAcousticAudioProcessor() = default;

//==============================================================================
const juce::String AmbrelAcousticAudioProcessor::getName() const { return "ORU Ambrel Acoustic"; }
double AmbrelAcousticAudioProcessor::getTailLengthSeconds() const { return 0.0; }
bool AmbrelAcousticAudioProcessor::acceptsMidi() const { return false; }
bool AmbrelAcousticAudioProcessor::producesMidi() const { return false; }
bool AmbrelAcousticAudioProcessor::isMidiEffect() const { return false; }
bool AmbrelAcousticAudioProcessor::hasEditor() const { return true; }
int AmbrelAcousticAudioProcessor::getNumPrograms() { return 1; }
int AmbrelAcousticAudioProcessor::getCurrentProgram() { return 0; }
void AmbrelAcousticAudioProcessor::setCurrentProgram (int) {}
const juce::String AmbrelAcousticAudioProcessor::getProgramName (int) { return {}; }
void AmbrelAcousticAudioProcessor::changeProgramName (int, const juce::String&) {}

juce::AudioProcessorEditor* AmbrelAcousticAudioProcessor::createEditor()
{
    return new AmbrelAcousticAudioProcessorEditor (*this);
}

bool AmbrelAcousticAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto input = layouts.getMainInputChannelSet();
    const auto output = layouts.getMainOutputChannelSet();

    return input == output && (input == juce::AudioChannelSet::mono() || input == juce::AudioChannelSet::stereo());
}

//==============================================================================
void AmbrelAcousticAudioProcessor::prepareToPlay (double sampleRate, int samplesPerBlock)
{
    const auto fs = sampleRate > 0.0 ? sampleRate : fallbackSampleRate;
    maxBlockSize = juce::jmax (1, samplesPerBlock);
    const auto numChannels = getTotalNumInputChannels() >= 2 ? 2 : 1;
    const juce::dsp::ProcessSpec spec { fs, static_cast<juce::uint32> (maxBlockSize),
                                        static_cast<juce::uint32> (numChannels) };

    parameters.prepare (fs);
    meters.prepare (fs, maxBlockSize);
    forEachStage ([&spec] (auto& stage) { stage.prepare (spec); });

    const auto latency = juce::roundToInt (saturation.getLatencyInSamples() + compressor.getLatencyInSamples());
    if (latency != getLatencySamples())
        setLatencySamples (latency);
    bypassMixer.prepare (spec, latency, parameters.bypassOn());

    snapParametersToCurrent();
    preparedChannels = numChannels;
}

// Until prepared again, no block is processed: processChunk and passDelayedDry leave the audio alone.
// Nothing is freed: the next prepareToPlay sets everything up again, and until then the chain stays
// ready for a host that plays on without one.
void AmbrelAcousticAudioProcessor::releaseResources() { saturation.reset(); }

void AmbrelAcousticAudioProcessor::resetDspState() noexcept
{
    forEachStage ([] (auto& stage) { stage.reset(); });
}

void AmbrelAcousticAudioProcessor::snapParametersToCurrent() noexcept
{
    parameters.snap();
    const auto now = parameters.current();
    inputLevel.snapTo (now.inGainDb);
    outputLevel.snapTo (now.outGainDb);

    // The stages whose settings glide or crossfade start from these without doing so.
    forEachStage (
        [&now] (auto& stage)
        {
            const auto snaps = [] (auto& unit, const auto& settings) -> decltype (unit.snapTo (settings)) {};
            const auto& settings = settingsOf (stage, now);

            if constexpr (std::is_invocable_v<decltype (snaps), decltype (stage), decltype (settings)>)
                stage.snapTo (settings);
        });
}

void AmbrelAcousticAudioProcessor::reset()
{
    resetDspState();
    snapParametersToCurrent();
    meters.publishGainReduction (0.0f);
    bypassMixer.reset();
}

//==============================================================================
void AmbrelAcousticAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    auto state = apvts.copyState();
    state.setProperty ("editorWidth", editorWidth.load(), nullptr);

    if (auto xml = state.createXml())
        copyXmlToBinary (*xml, destData);
}

void AmbrelAcousticAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    restoreState (data, sizeInBytes);
}

bool AmbrelAcousticAudioProcessor::restoreState (const void* data, int sizeInBytes)
{
    // The envelope's checks first, then the text's, before JUCE's parser sees anything.
    if (data == nullptr || sizeInBytes < 9 || juce::ByteOrder::littleEndianInt (data) != stateMagicNumber)
        return false;

    const auto storedLength = static_cast<int> (juce::ByteOrder::littleEndianInt (static_cast<const char*> (data) + 4));
    if (storedLength <= 0)
        return false;

    const auto* text = static_cast<const char*> (data) + 8;
    const auto available = static_cast<size_t> (juce::jmin (storedLength, sizeInBytes - 8));
    const auto textLength = strnlen (text, available);
    if (! SavedStateText::isSafeToParse (text, textLength))
        return false;

    // Exactly the text that was checked goes to the parser.
    const auto xml = juce::parseXML (juce::String::fromUTF8 (text, static_cast<int> (textLength)));

    if (xml == nullptr || ! xml->getTagName().equalsIgnoreCase (apvts.state.getType().toString()))
        return false;

    // A value that is not a finite number would reach the audio path as NaN gain:
    // such a state is as malformed as one that does not parse.
    for (auto* param : xml->getChildIterator())
        if (param->hasAttribute ("value") && ! std::isfinite (param->getDoubleAttribute ("value")))
            return false;

    const auto tree = juce::ValueTree::fromXml (*xml);

    if (tree.hasProperty ("editorWidth"))
        editorWidth.store (juce::jlimit (minEditorWidth, maxEditorWidth, static_cast<int> (tree["editorWidth"])));

    apvts.replaceState (tree);
    return true;
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter() { return new AmbrelAcousticAudioProcessor(); }
