#include "PluginProcessor.h"

#include "../editor/PluginEditor.h"
#include "ParameterIds.h"

namespace
{
float decibelsToLinear (float dB) noexcept { return juce::Decibels::decibelsToGain (dB, -100.0f); }
} // namespace

AmbrelAcousticAudioProcessor::AmbrelAcousticAudioProcessor()
    : AudioProcessor (BusesProperties()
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

    return input == output
        && (input == juce::AudioChannelSet::mono() || input == juce::AudioChannelSet::stereo());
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

    lastInGain = decibelsToLinear (read (raw.inGain));
    lastOutGain = decibelsToLinear (read (raw.outGain));

    const auto latency = 0;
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

    snapParametersToCurrent();

    preparedChannels = numChannels;
}

void AmbrelAcousticAudioProcessor::releaseResources() {}

void AmbrelAcousticAudioProcessor::resetDspState() noexcept {}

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
    lastInGain = decibelsToLinear (read (raw.inGain));
    lastOutGain = decibelsToLinear (read (raw.outGain));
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
    const auto xml = getXmlFromBinary (data, sizeInBytes);

    if (xml == nullptr || ! xml->getTagName().equalsIgnoreCase (apvts.state.getType().toString()))
        return;

    // A value that is not a finite number would reach the audio path as NaN gain:
    // such a state is as malformed as one that does not parse.
    for (auto* param : xml->getChildIterator())
        if (param->hasAttribute ("value") && ! std::isfinite (param->getDoubleAttribute ("value")))
            return;

    const auto tree = juce::ValueTree::fromXml (*xml);

    if (tree.hasProperty ("editorWidth"))
        editorWidth.store (juce::jlimit (minEditorWidth, maxEditorWidth, static_cast<int> (tree["editorWidth"])));

    apvts.replaceState (tree);
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new AmbrelAcousticAudioProcessor();
}
