#pragma once

#include <juce_core/juce_core.h>

#include <optional>
#include <utility>
#include <vector>

/** What the snapshot command renders, read from its command line. */
struct SnapshotOptions
{
    int width = 1200;
    juce::File output;
    bool rear = false;
    juce::StringArray parameterAssignments; // "ID=VALUE", as given
    float inputLevelDb = -100.0f;
    bool inputClip = false;
    float outputLevelDb = -100.0f;
    bool outputClip = false;
    float gainReductionDb = 0.0f;
    bool helpRequested = false;

    /** The options, or nothing with error set to what was wrong. */
    static std::optional<SnapshotOptions> parse (const juce::StringArray& arguments, juce::String& error);

    static juce::String helpText();
};
