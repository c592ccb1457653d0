/*
 * Wraps one loaded instance of the built plug-in for host tests. open() loads it at 48 kHz with
 * 512-sample blocks. The constructor then pairs each expected parameter with the host parameter
 * whose ID matches hostIdFor(), so set() and get() can work in real units by index. prepare() and
 * release() track whether the instance is prepared, and setChannels(), renderFresh() and settle()
 * release or prepare it as they need. process() and processBlock() run audio in place.
 */
#include "PluginUnderTest.h"

#include "ExpectedParameters.h"
#include "MessagePump.h"

#include <limits>

namespace hosting
{
std::unique_ptr<PluginUnderTest> PluginUnderTest::open (PluginLoader& loader, const PluginLocation& location,
                                                        juce::String& error)
{
    // These only let the instance be created; prepare() sets the rate and block used for
    // processing.
    constexpr double loadRate = 48000.0;
    constexpr int loadBlock = 512;

    auto instance = loader.load (location, loadRate, loadBlock, error);
    if (instance == nullptr)
        return {};

    return std::unique_ptr<PluginUnderTest> (new PluginUnderTest (std::move (instance), location));
}

PluginUnderTest::PluginUnderTest (std::unique_ptr<juce::AudioPluginInstance> instance, PluginLocation where) :
    plugin (std::move (instance)), location (std::move (where))
{
    // parameters gets one entry per expected parameter, in the same order, so an index into
    // expectedParameters() is an index here. An entry is null where the host shows no match, and
    // when two match, the later one is kept.
    for (const auto& expected : expectedParameters())
    {
        juce::AudioProcessorParameter* found = nullptr;
        const auto hostId = hostIdFor (expected.id);

        for (auto* candidate : plugin->getParameters())
            if (auto* hosted = dynamic_cast<juce::HostedAudioProcessorParameter*> (candidate))
                if (hosted->getParameterID() == hostId)
                    found = candidate;

        parameters.push_back (found);
    }
}

juce::String PluginUnderTest::hostIdFor (const juce::String& ourId) const
{
    // JUCE's VST3 wrapper numbers a parameter by the hash of its ID, top bit cleared;
    // JUCE's LV2 host names it by the URI that the wrapper gives it.
    if (location.format == PluginFormat::vst3)
        return juce::String (static_cast<juce::uint32> (ourId.hashCode()) & 0x7fffffffu);

    return "des:" + location.lv2Uri + ":" + ourId;
}

bool PluginUnderTest::setChannels (int numChannels)
{
    // One channel means mono; any other count asks for stereo.
    const auto set = numChannels == 1 ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo();
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (set);
    layout.outputBuses.add (set);

    // Releases first when prepared, but prepare() is not called again here, so the caller prepares
    // afterwards.
    if (prepared)
        release();

    return plugin->setBusesLayout (layout);
}

void PluginUnderTest::prepare (double rate, int block)
{
    plugin->prepareToPlay (rate, block);
    prepared = true;
    preparedRate = rate;
    preparedBlock = block;
}

void PluginUnderTest::release()
{
    plugin->releaseResources();
    prepared = false;
}

juce::AudioBuffer<float> PluginUnderTest::renderFresh (const juce::AudioBuffer<float>& input, double rate,
                                                       int hostBlockSize)
{
    // Releasing first means the render starts from a fresh prepareToPlay; the final release leaves
    // the instance unprepared.
    if (prepared)
        release();

    prepare (rate, hostBlockSize);
    auto output = process (input, hostBlockSize);
    release();
    return output;
}

int PluginUnderTest::awaitLatency (int expected)
{
    // Waits up to 2000 ms for the expected latency but returns whatever the host shows, so the
    // caller compares the answer itself.
    pumpMessagesUntil ([&] { return plugin->getLatencySamples() == expected; }, 2000);
    return plugin->getLatencySamples();
}

void PluginUnderTest::set (int index, float realValue)
{
    // Converts through the matching expected parameter; does nothing when the host has no such
    // parameter.
    if (auto* hosted = parameter (index))
        hosted->setValueNotifyingHost (expectedParameters()[static_cast<size_t> (index)].normalised (realValue));
}

float PluginUnderTest::get (int index) const
{
    if (auto* hosted = parameter (index))
        return expectedParameters()[static_cast<size_t> (index)].realValue (hosted->getValue());
    // NaN marks a parameter the host does not show; it compares unequal to any value.
    return std::numeric_limits<float>::quiet_NaN();
}

void PluginUnderTest::settle()
{
    if (! prepared)
        prepare (48000.0, 512);

    // At least one channel, so a plug-in without inputs still gets a buffer; each block has the
    // prepared size.
    juce::AudioBuffer<float> silence (std::max (1, channels()), preparedBlock);
    // Four blocks, each followed by 10 ms of message dispatch, about 40 ms in all.
    for (int i = 0; i < 4; ++i)
    {
        silence.clear();
        processBlock (silence);
        pumpMessagesFor (10);
    }
}

juce::AudioBuffer<float> PluginUnderTest::process (const juce::AudioBuffer<float>& input, int hostBlockSize)
{
    auto output = input;
    // Works on a copy, and each block is a view into it, so no audio is copied per block. With
    // 1000 samples and 512-sample blocks, the blocks are 512 and 488 long.
    for (int start = 0; start < output.getNumSamples(); start += hostBlockSize)
    {
        const auto length = std::min (hostBlockSize, output.getNumSamples() - start);
        juce::AudioBuffer<float> block (output.getArrayOfWritePointers(), output.getNumChannels(), start, length);
        processBlock (block);
    }
    return output;
}

void PluginUnderTest::processBlock (juce::AudioBuffer<float>& block)
{
    // Cleared every block, so no MIDI goes in and none the plug-in wrote piles up.
    midi.clear();
    plugin->processBlock (block, midi);
}

juce::MemoryBlock PluginUnderTest::saveState()
{
    juce::MemoryBlock state;
    plugin->getStateInformation (state);
    return state;
}

void PluginUnderTest::restoreState (const juce::MemoryBlock& state)
{
    // The size is narrowed to int, as setStateInformation takes it.
    plugin->setStateInformation (state.getData(), static_cast<int> (state.getSize()));
}
} // namespace hosting
