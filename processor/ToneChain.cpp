/*
 * Runs the processor's tone chain on a block: input voicing, high- and low-pass filters,
 * saturation with oversampling and DC blocking, then the compressor either before or after the
 * tone controls. processToneChain takes a fused path when a line chain is chosen and all three
 * selectors already sit at their chosen values; otherwise each selector's SelectorFade runs the
 * old and new choices side by side through the scratch buffer. snapToneChain puts every selector
 * straight onto its parameter's value with nothing left to fade, and resetToneChain clears the
 * state of the tone controls, oversampler and DC blockers.
 */
#include "../dsp/FloatLanes.h"
#include "../dsp/Saturator.h"
#include "../dsp/WideLoops.h"
#include "PluginProcessor.h"

//==============================================================================
void AmbrelAcousticAudioProcessor::prepareToneStage (double sampleRate)
{
    // The tone controls are sized for two channels and at most maxBlockSize samples per call.
    toneControls.prepare ({ sampleRate, static_cast<juce::uint32> (maxBlockSize), 2 });
}

void AmbrelAcousticAudioProcessor::resetToneChain() noexcept
{
    toneControls.reset();
    saturationOversampler.reset();

    for (auto& blocker : dcBlockers)
        blocker.reset();
}

void AmbrelAcousticAudioProcessor::snapToneChain() noexcept
{
    toneControls.snapTo ({ read (raw.cuerpo), read (raw.madera), read (raw.foco), read (raw.brillo) });

    const std::pair<SelectorFade*, const std::atomic<float>*> selectors[] { { &inputSelector, raw.inputSource },
                                                                            { &hpfSelector, raw.hpfState },
                                                                            { &lpfSelector, raw.lpfState } };

    for (auto [fade, parameter] : selectors)
    {
        // Setting previous to current and remaining to zero leaves no fade in progress for the
        // next block.
        fade->current = fade->previous = readChoice (parameter);
        fade->remaining = 0;
    }
}

//==============================================================================
void AmbrelAcousticAudioProcessor::processToneChain (juce::AudioBuffer<float>& buffer, int numChannels, int numSamples,
                                                     const ChainSettings& settings) noexcept
{
    // Input choice 0 has no line chain, so it always goes through runVoicingAndFilterStages, where
    // runInputVoicing leaves the buffer untouched for it.
    auto* const lineChain =
        settings.inputChoice == 1 ? &line1Chain : (settings.inputChoice == 2 ? &line2Chain : nullptr);
    const auto filtersSteady =
        hpfSelector.isSteadyAt (settings.hpfChoice) && lpfSelector.isSteadyAt (settings.lpfChoice);

    // The fused path: one call runs the chosen line chain and then the chosen high- and low-pass
    // filters, taken only while no selector is fading.
    if (lineChain != nullptr && filtersSteady && inputSelector.isSteadyAt (settings.inputChoice))
        lineChain->processBlockThen (hpfBank[settings.hpfChoice], lpfBank[settings.lpfChoice],
                                     buffer.getArrayOfWritePointers(), numChannels, numSamples);
    else
        runVoicingAndFilterStages (buffer, numChannels, numSamples, settings, filtersSteady);

    // Saturation runs on every block, whatever the selectors are doing.
    saturate (buffer, numChannels, numSamples);

    // compressorFirst decides whether the compressor sits before or after the tone controls;
    // exactly one of the two calls runs per block.
    if (settings.compressorFirst)
        compressor.processBlock (buffer, settings.compressorAmount);

    toneControls.process (buffer.getArrayOfWritePointers(), numChannels, numSamples, settings.tone);

    if (! settings.compressorFirst)
        compressor.processBlock (buffer, settings.compressorAmount);
}

void AmbrelAcousticAudioProcessor::runVoicingAndFilterStages (juce::AudioBuffer<float>& buffer, int numChannels,
                                                              int numSamples, const ChainSettings& settings,
                                                              bool filtersSteady) noexcept
{
    // The first lambda renders one input choice into whichever buffer the selector names, buffer
    // or scratch; the second resets a line chain's state when the selector asks. Choice 0 has
    // neither voicing nor state.
    inputSelector.process (
        settings.inputChoice, buffer, scratch, numChannels, numSamples,
        [this, numChannels, numSamples] (int choice, juce::AudioBuffer<float>& target)
        { runInputVoicing (choice, target, numChannels, numSamples); },
        [this] (int choice)
        {
            if (choice == 1)
                line1Chain.reset();
            else if (choice == 2)
                line2Chain.reset();
        });

    // filtersSteady was measured before this block's input fade, so with both filters steady they
    // run fused in one loop, and otherwise each selector fades on its own.
    if (filtersSteady)
        runFilterStages (hpfBank[settings.hpfChoice], lpfBank[settings.lpfChoice], buffer, numChannels, numSamples);
    else
        runSwitchedFilterStages (buffer, numChannels, numSamples, settings);
}

void AmbrelAcousticAudioProcessor::runSwitchedFilterStages (juce::AudioBuffer<float>& buffer, int numChannels,
                                                            int numSamples, const ChainSettings& settings) noexcept
{
    // The high-pass selector runs first, so the low-pass always sees its output, faded or not.
    hpfSelector.process (
        settings.hpfChoice, buffer, scratch, numChannels, numSamples,
        [this, numChannels, numSamples] (int choice, juce::AudioBuffer<float>& target)
        { runFilterStage (hpfBank[choice], target, numChannels, numSamples); },
        [this] (int choice) { hpfBank[choice].reset(); });

    lpfSelector.process (
        settings.lpfChoice, buffer, scratch, numChannels, numSamples,
        [this, numChannels, numSamples] (int choice, juce::AudioBuffer<float>& target)
        { runFilterStage (lpfBank[choice], target, numChannels, numSamples); },
        [this] (int choice) { lpfBank[choice].reset(); });
}

void AmbrelAcousticAudioProcessor::runInputVoicing (int choice, juce::AudioBuffer<float>& buffer, int numChannels,
                                                    int numSamples) noexcept
{
    if (choice == 1)
        line1Chain.processBlock (buffer.getArrayOfWritePointers(), numChannels, numSamples);
    else if (choice == 2)
        line2Chain.processBlock (buffer.getArrayOfWritePointers(), numChannels, numSamples);
}

void AmbrelAcousticAudioProcessor::runFilterStage (FixedSlopeFilter& filter, juce::AudioBuffer<float>& buffer,
                                                   int numChannels, int numSamples) noexcept
{
    // Frame by frame, both channels in the lanes of one register, on a local copy whose states
    // stay in registers.
    auto local = filter;
    auto* const* channels = buffer.getArrayOfWritePointers();
    for (int i = 0; i < numSamples; ++i)
        storeFrame (local.processFrame (loadFrame (channels, numChannels, i)), channels, numChannels, i);
    // Copying back carries the advanced state into the next block; without it every block would
    // start again from the old state.
    filter = local;
}

void AmbrelAcousticAudioProcessor::runFilterStages (FixedSlopeFilter& highPass, FixedSlopeFilter& lowPass,
                                                    juce::AudioBuffer<float>& buffer, int numChannels,
                                                    int numSamples) noexcept
{
    // One loop, so that the two filters' recursions overlap instead of running one after the other.
    auto first = highPass, second = lowPass;
    auto* const* channels = buffer.getArrayOfWritePointers();
    for (int i = 0; i < numSamples; ++i)
        storeFrame (second.processFrame (first.processFrame (loadFrame (channels, numChannels, i))), channels,
                    numChannels, i);
    // Both copies go back, so each filter keeps its own state for the next block whichever path
    // runs then.
    highPass = first;
    lowPass = second;
}

void AmbrelAcousticAudioProcessor::saturate (juce::AudioBuffer<float>& buffer, int numChannels, int numSamples) noexcept
{
    juce::dsp::AudioBlock<float> block (buffer.getArrayOfWritePointers(), static_cast<size_t> (numChannels),
                                        static_cast<size_t> (numSamples));
    // The oversampled block has the same channels as block but more samples in each, so shapeBlock
    // runs at the higher rate.
    auto oversampled = saturationOversampler.processSamplesUp (block);

    for (size_t ch = 0; ch < oversampled.getNumChannels(); ++ch)
        Saturator::shapeBlock (oversampled.getChannelPointer (ch), oversampled.getNumSamples());

    // Downsampling writes the shaped result back into buffer through block.
    saturationOversampler.processSamplesDown (block);

    // On local copies, whose states stay in registers: the stores into the buffer could alias the
    // members and put a round trip through memory into every frame's recursion.
    auto* const* channels = buffer.getArrayOfWritePointers();
    // dcBlockers[1] is copied and written back even for mono input, where it is left unchanged.
    auto left = dcBlockers[0], right = dcBlockers[1];

    if (numChannels > 1)
    {
        for (int i = 0; i < numSamples; ++i)
        {
            channels[0][i] = left.process (channels[0][i]);
            channels[1][i] = right.process (channels[1][i]);
        }
    }
    else if (numChannels == 1)
    {
        for (int i = 0; i < numSamples; ++i)
            channels[0][i] = left.process (channels[0][i]);
    }

    dcBlockers[0] = left;
    dcBlockers[1] = right;
}
