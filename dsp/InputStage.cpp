/*
 * Runs a block in place through the input voicing and then the HPF and LPF chosen by the
 * selectors. prepare sets up both line chains, each bank slot from its SelectorFilters entry, the
 * three SelectorFade objects and one scratch buffer, and must come before process. process takes
 * one fused pass when a line chain is chosen and no selector is fading. Otherwise it runs the
 * input selector's crossfade, then either both filters in one loop or each filter selector's
 * crossfade in turn. The three fades share the scratch buffer, which works because they run one
 * after another.
 */
#include "InputStage.h"

#include "BlockChannels.h"
#include "FloatLanes.h"
#include "SelectorFilters.h"

void InputStage::prepare (const juce::dsp::ProcessSpec& spec)
{
    line1Chain.prepare (spec, LineVoicings::line1);
    line2Chain.prepare (spec, LineVoicings::line2);

    // Slot i of each bank is the filter for selector choice i, so process can index a bank
    // directly with hpfChoice or lpfChoice.
    for (size_t i = 0; i < std::size (hpfBank); ++i)
    {
        const auto& highPass = SelectorFilters::highPass[i];
        hpfBank[i].prepare (spec, { highPass.kind, highPass.cutoffHz, highPass.order });
    }

    for (size_t i = 0; i < std::size (lpfBank); ++i)
    {
        const auto& lowPass = SelectorFilters::lowPass[i];
        lpfBank[i].prepare (spec, { lowPass.kind, lowPass.cutoffHz, lowPass.order });
    }

    for (auto* selector : { &inputSelector, &hpfSelector, &lpfSelector })
        selector->prepare (spec);

    // The scratch buffer is sized for the largest block the spec allows, so the crossfades never
    // need to grow it during process; the last argument keeps the existing memory when it is
    // already big enough.
    scratch.setSize (static_cast<int> (spec.numChannels), static_cast<int> (spec.maximumBlockSize), false, false, true);
    scratch.clear();
}

void InputStage::reset() noexcept
{
    // Only filter state is cleared: each SelectorFade keeps its choices and its remaining count,
    // so a fade that was under way carries on.
    line1Chain.reset();
    line2Chain.reset();

    for (auto& filter : hpfBank)
        filter.reset();
    for (auto& filter : lpfBank)
        filter.reset();
}

void InputStage::snapTo (const Settings& settings) noexcept
{
    const std::pair<SelectorFade*, int> selectors[] { { &inputSelector, settings.inputChoice },
                                                      { &hpfSelector, settings.hpfChoice },
                                                      { &lpfSelector, settings.lpfChoice } };

    for (auto [fade, choice] : selectors)
    {
        // With previous equal to current and nothing remaining, the fade has no older path left to
        // blend from.
        fade->current = fade->previous = choice;
        fade->remaining = 0;
    }
}

LineInputEqChain* InputStage::lineChainFor (int inputChoice) noexcept
{
    // Choices 1 and 2 name the LINE chains; any other value, 0 included, gives null, and every
    // caller then skips the voicing.
    return inputChoice == 1 ? &line1Chain : (inputChoice == 2 ? &line2Chain : nullptr);
}

void InputStage::process (const juce::dsp::AudioBlock<float>& block, const Settings& settings) noexcept
{
    // The selectors' crossfades work on buffers: a view of the block's channels, which allocates nothing.
    BlockChannels channels (block);
    const auto numChannels = channels.numChannels;
    const auto numSamples = channels.numSamples;
    juce::AudioBuffer<float> buffer (channels.pointers, numChannels, numSamples);

    auto* const lineChain = lineChainFor (settings.inputChoice);
    const auto filtersSteady =
        hpfSelector.isSteadyAt (settings.hpfChoice) && lpfSelector.isSteadyAt (settings.lpfChoice);

    // For example, inputChoice 2 with hpfChoice 1 and lpfChoice 0 and nothing fading runs
    // line2Chain, then hpfBank[1] and lpfBank[0], in a single loop. inputChoice 0, or any selector
    // still fading, takes the slower route.
    if (lineChain != nullptr && filtersSteady && inputSelector.isSteadyAt (settings.inputChoice))
        lineChain->processBlockThen (hpfBank[settings.hpfChoice], lpfBank[settings.lpfChoice],
                                     buffer.getArrayOfWritePointers(), numChannels, numSamples);
    else
        runVoicingAndFilters (buffer, numChannels, numSamples, settings, filtersSteady);
}

void InputStage::runVoicingAndFilters (juce::AudioBuffer<float>& buffer, int numChannels, int numSamples,
                                       const Settings& settings, bool filtersSteady) noexcept
{
    // The first callback renders the voicing of a given choice into a given buffer and does
    // nothing for a choice without a chain; the second clears that chain's state. SelectorFade
    // decides when each one is called.
    inputSelector.process (
        settings.inputChoice, buffer, scratch, numChannels, numSamples,
        [this, numChannels, numSamples] (int choice, juce::AudioBuffer<float>& target)
        {
            if (auto* chain = lineChainFor (choice))
                chain->processBlock (target.getArrayOfWritePointers(), numChannels, numSamples);
        },
        [this] (int choice)
        {
            if (auto* chain = lineChainFor (choice))
                chain->reset();
        });

    // filtersSteady was measured before the input fade ran, which is safe because that fade never
    // touches the HPF or LPF selectors.
    if (filtersSteady)
        runFilters (hpfBank[settings.hpfChoice], lpfBank[settings.lpfChoice], buffer, numChannels, numSamples);
    else
        runSwitchedFilters (buffer, numChannels, numSamples, settings);
}

void InputStage::runSwitchedFilters (juce::AudioBuffer<float>& buffer, int numChannels, int numSamples,
                                     const Settings& settings) noexcept
{
    const std::tuple<SelectorFade&, FixedSlopeFilter (&)[3], int> selectors[] {
        { hpfSelector, hpfBank, settings.hpfChoice }, { lpfSelector, lpfBank, settings.lpfChoice }
    };

    // The HPF selector runs before the LPF selector, so the low-pass always sees the high-passed
    // signal.
    for (auto& [fade, bank, choice] : selectors)
        fade.process (
            choice, buffer, scratch, numChannels, numSamples,
            [&bank = bank, numChannels, numSamples] (int path, juce::AudioBuffer<float>& target)
            { runFilter (bank[path], target, numChannels, numSamples); },
            [&bank = bank] (int path) { bank[path].reset(); });
}

void InputStage::runFilter (FixedSlopeFilter& filter, juce::AudioBuffer<float>& buffer, int numChannels,
                            int numSamples) noexcept
{
    // Frame by frame, both channels in the lanes of one register, on a local copy whose states
    // stay in registers.
    auto local = filter;
    auto* const* channels = buffer.getArrayOfWritePointers();
    for (int i = 0; i < numSamples; ++i)
        storeFrame (local.processFrame (loadFrame (channels, numChannels, i)), channels, numChannels, i);
    // Writing the copy back carries the filter state into the next block; without it every block
    // would restart from the old state.
    filter = local;
}

void InputStage::runFilters (FixedSlopeFilter& highPass, FixedSlopeFilter& lowPass, juce::AudioBuffer<float>& buffer,
                             int numChannels, int numSamples) noexcept
{
    // One loop, so that the two filters' recursions overlap instead of running one after the other.
    auto first = highPass, second = lowPass;
    auto* const* channels = buffer.getArrayOfWritePointers();
    for (int i = 0; i < numSamples; ++i)
        storeFrame (second.processFrame (first.processFrame (loadFrame (channels, numChannels, i))), channels,
                    numChannels, i);
    highPass = first;
    lowPass = second;
}
