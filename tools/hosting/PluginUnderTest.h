#pragma once

#include "PluginLoader.h"

#include <memory>
#include <vector>

namespace hosting
{
/** One hosted instance of the built plug-in, with what the host tests need: its twelve
    parameters as the host shows them, preparation in mono or stereo, audio through it block by
    block, and its state. Everything here runs on the message thread unless a method says
    otherwise. */
class PluginUnderTest
{
public:
    static std::unique_ptr<PluginUnderTest> open (PluginLoader& loader, const PluginLocation& location,
                                                  juce::String& error);

    juce::AudioPluginInstance& instance() { return *plugin; }

    /** The host's parameter for expectedParameters()[index], found by the ID the format gives it;
        null when the host shows no such parameter. */
    juce::AudioProcessorParameter* parameter (int index) const { return parameters[static_cast<size_t> (index)]; }

    /** The ID under which a host of this format knows one of our parameter IDs. */
    juce::String hostIdFor (const juce::String& ourId) const;

    /** Asks for matching mono or stereo buses; false when the plug-in or the format refuses. */
    bool setChannels (int numChannels);
    int channels() const { return plugin->getTotalNumInputChannels(); }

    void prepare (double sampleRate, int blockSize);
    void release();
    double sampleRate() const { return preparedRate; }
    int blockSize() const { return preparedBlock; }

    /** The latency the host shows once the plug-in's report has arrived: a VST3 posts it to the
        message thread after activation, an LV2 reports it from its first run. Waits up to two
        seconds for the expected value. */
    int awaitLatency (int expected);

    /** Sets a parameter in real units (dB, index, 0 or 1), as host automation does. Any thread. */
    void set (int index, float realValue);
    float get (int index) const;

    /** Runs a few silent blocks and the message loop so that parameter changes and restored
        states reach the plug-in and come back to the host: an LV2 hears and reports them
        through its atom ports while it runs. Prepares at 48 kHz first if needed. */
    void settle();

    /** The input through the plug-in in host blocks of the given size (the last one shorter).
        Any thread, as long as only one thread processes. */
    juce::AudioBuffer<float> process (const juce::AudioBuffer<float>& input, int hostBlockSize);

    /** The input through a freshly prepared instance, released afterwards: the output from a
        clean start. */
    juce::AudioBuffer<float> renderFresh (const juce::AudioBuffer<float>& input, double rate, int hostBlockSize);

    /** Processes one host block in place. Any thread, as long as only one thread processes. */
    void processBlock (juce::AudioBuffer<float>& block);

    /** The state as the host saves it into a project, and restoring one. */
    juce::MemoryBlock saveState();
    void restoreState (const juce::MemoryBlock& state);

private:
    PluginUnderTest (std::unique_ptr<juce::AudioPluginInstance> instance, PluginLocation location);

    std::unique_ptr<juce::AudioPluginInstance> plugin;
    PluginLocation location;
    std::vector<juce::AudioProcessorParameter*> parameters;
    juce::MidiBuffer midi;
    bool prepared = false;
    double preparedRate = 0.0;
    int preparedBlock = 0;
};
} // namespace hosting
