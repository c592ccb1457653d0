#include "PluginProcessor.h"

#include "../dsp/DecibelGain.h"
#include "../editor/PluginEditor.h"
#include "ChoiceIndex.h"
#include "LineVoicings.h"
#include "ParameterIds.h"
#include "SavedStateText.h"
#include "SelectorFilters.h"

#include <cstring>

namespace
{

/** "VC2!", the framework's marker of a binary XML state. */
constexpr juce::uint32 stateMagicNumber = 0x21324356;
} // namespace

AmbrelAcousticAudioProcessor::AmbrelAcousticAudioProcessor() :
    AudioProcessor (BusesProperties()
                        .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                        .withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
    apvts (*this, nullptr, "PARAMETERS", createParameterLayout())
{
    namespace id = ParameterIds;

    raw.bypass = apvts.getRawParameterValue (id::bypass);
    raw.inGain = apvts.getRawParameterValue (id::inGain);
    raw.outGain = apvts.getRawParameterValue (id::outGain);
    raw.inputSource = apvts.getRawParameterValue (id::inputSource);
    raw.hpfState = apvts.getRawParameterValue (id::hpfState);
    raw.lpfState = apvts.getRawParameterValue (id::lpfState);
    raw.cuerpo = apvts.getRawParameterValue (id::cuerpo);
    raw.madera = apvts.getRawParameterValue (id::madera);
    raw.foco = apvts.getRawParameterValue (id::foco);
    raw.brillo = apvts.getRawParameterValue (id::brillo);
    raw.compresor = apvts.getRawParameterValue (id::compresor);
    raw.compRouting = apvts.getRawParameterValue (id::compRouting);

    LineVoicings::writeLine1 (line1Chain);
    LineVoicings::writeLine2 (line2Chain);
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
    currentSampleRate = fs;

    const auto numChannels = getTotalNumInputChannels() >= 2 ? 2 : 1;

    inputFollower.prepare (fs);
    outputFollower.prepare (fs);

    const auto gainSteps = static_cast<int> (std::floor (gainSmoothingSeconds * fs));
    for (auto* smoother : { &inGainDb, &outGainDb, &cuerpoDb, &maderaDb, &focoDb, &brilloDb })
        smoother->reset (gainSteps);
    snapDecibelSmoothers();

    // 4x: two 2x stages of half-band polyphase IIR filters at maximum quality.
    saturationOversampler.prepare (numChannels, 2, maxBlockSize);

    for (auto& blocker : dcBlockers)
        blocker.prepare (fs);

    line1Chain.prepare (fs);
    line2Chain.prepare (fs);

    for (int i = 0; i < 3; ++i)
    {
        const auto& highPass = SelectorFilters::highPass[i];
        hpfBank[i].prepare (fs, highPass.kind, highPass.cutoffHz, highPass.order);
    }
    for (int i = 0; i < 3; ++i)
    {
        const auto& lowPass = SelectorFilters::lowPass[i];
        lpfBank[i].prepare (fs, lowPass.kind, lowPass.cutoffHz, lowPass.order);
    }

    prepareToneStage (fs);
    lastInGain = DecibelGain::ofLevel (read (raw.inGain));
    lastOutGain = DecibelGain::ofLevel (read (raw.outGain));

    compressor.prepare (fs, numChannels, maxBlockSize);

    const auto latency =
        juce::roundToInt (saturationOversampler.getLatencyInSamples() + compressor.getLatencyInSamples());
    dryDelaySamples = latency;
    if (latency != getLatencySamples())
        setLatencySamples (latency);

    // setSize keeps the memory of a buffer that is already large enough.
    dryRing.setSize (numChannels, dryDelaySamples + 1, false, false, true);
    dryRing.clear();
    dryBuffer.setSize (numChannels, maxBlockSize, false, false, true);
    dryBuffer.clear();
    dryWritePos = 0;

    bypassRamp.assign (static_cast<size_t> (maxBlockSize), 0.0f);
    bypassMix.reset (static_cast<int> (std::floor (bypassFadeSeconds * fs)));
    bypassMix.setCurrentAndTargetValue (read (raw.bypass) > 0.5f ? 1.0f : 0.0f);
    wasFullyBypassed = false;

    const auto fadeLength = juce::jmax (1, juce::roundToInt (SelectorFade::fadeSeconds * fs));
    for (auto* selector : { &inputSelector, &hpfSelector, &lpfSelector })
    {
        selector->length = fadeLength;
        selector->remaining = 0;
    }

    scratch.setSize (numChannels, maxBlockSize, false, false, true);
    scratch.clear();
    meteredInput.setSize (juce::jmin (numChannels, 2), maxBlockSize, false, false, true);

    snapParametersToCurrent();

    preparedChannels = numChannels;
}

void AmbrelAcousticAudioProcessor::releaseResources() { saturationOversampler.reset(); }

void AmbrelAcousticAudioProcessor::resetDspState() noexcept
{
    line1Chain.reset();
    line2Chain.reset();

    for (auto& filter : hpfBank)
        filter.reset();
    for (auto& filter : lpfBank)
        filter.reset();

    resetToneChain();
    compressor.reset();
}

void AmbrelAcousticAudioProcessor::snapDecibelSmoothers() noexcept
{
    inGainDb.setCurrentAndTargetValue (read (raw.inGain));
    outGainDb.setCurrentAndTargetValue (read (raw.outGain));
    cuerpoDb.setCurrentAndTargetValue (read (raw.cuerpo));
    maderaDb.setCurrentAndTargetValue (read (raw.madera));
    focoDb.setCurrentAndTargetValue (read (raw.foco));
    brilloDb.setCurrentAndTargetValue (read (raw.brillo));
}

void AmbrelAcousticAudioProcessor::snapParametersToCurrent() noexcept
{
    snapDecibelSmoothers();
    lastInGain = DecibelGain::ofLevel (read (raw.inGain));
    lastOutGain = DecibelGain::ofLevel (read (raw.outGain));
    snapToneChain();
}

int AmbrelAcousticAudioProcessor::readChoice (const std::atomic<float>* value, int highest) noexcept
{
    return nearestChoice (read (value), highest);
}

void AmbrelAcousticAudioProcessor::reset()
{
    resetDspState();
    snapParametersToCurrent();
    compressor.gainReductionDb.store (0.0f, std::memory_order_relaxed);

    if (dryRing.getNumSamples() > 0)
    {
        dryRing.clear();
        dryWritePos = 0;
    }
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
