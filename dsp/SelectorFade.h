#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_dsp/juce_dsp.h>

/** One switched stage's crossfade: on a change the old and the new path run side by side
    and are blended linearly, so that a switch never clicks. */
struct SelectorFade
{
    static constexpr double fadeSeconds = 0.010;

    int current = -1;
    int previous = -1;
    int remaining = 0;
    int length = 1;

    /** Sets the fade's length for the rate and ends a fade under way. */
    void prepare (const juce::dsp::ProcessSpec& spec) noexcept
    {
        length = juce::jmax (1, juce::roundToInt (fadeSeconds * spec.sampleRate));
        reset();
    }

    /** Ends a fade under way: the next block runs the current path alone. */
    void reset() noexcept { remaining = 0; }

    /** True when process (choice, ...) would simply run the current path: no switch, no fade. */
    bool isSteadyAt (int choice) const noexcept { return choice == current && remaining <= 0; }

    /** Runs the stage for `choice` over the block in place. runPath (choice, buffer) runs one
        choice's path; onSwitch (choice) prepares a newly selected path. The old path runs on
        the scratch buffer, which must hold the block; when it cannot, the fade is skipped. */
    template <typename RunPath, typename OnSwitch>
    void process (int choice, juce::AudioBuffer<float>& buffer, juce::AudioBuffer<float>& scratch, int numChannels,
                  int numSamples, RunPath&& runPath, OnSwitch&& onSwitch) noexcept
    {
        if (choice != current)
        {
            // A change during a fade starts over from the choice that was fading in.
            previous = current;
            current = choice;
            remaining = length;
            onSwitch (choice);
        }

        if (remaining <= 0 || scratch.getNumChannels() < numChannels || scratch.getNumSamples() < numSamples)
        {
            remaining = 0;
            runPath (current, buffer);
            return;
        }

        for (int ch = 0; ch < numChannels; ++ch)
        {
            if (buffer.hasBeenCleared())
                scratch.clear (ch, 0, numSamples);
            else
                scratch.copyFrom (ch, 0, buffer, ch, 0, numSamples);
        }

        runPath (previous, scratch);
        runPath (current, buffer);

        const auto fadeLength = static_cast<float> (length);
        const auto firstStep = length - remaining + 1;

        for (int ch = 0; ch < numChannels; ++ch)
        {
            const auto* oldPath = scratch.getReadPointer (ch);
            auto* out = buffer.getWritePointer (ch);

            for (int i = 0; i < numSamples; ++i)
            {
                const auto w = juce::jmin (1.0f, static_cast<float> (firstStep + i) / fadeLength);
                out[i] = oldPath[i] + (out[i] - oldPath[i]) * w;
            }
        }

        remaining = juce::jmax (0, remaining - numSamples);
    }
};
