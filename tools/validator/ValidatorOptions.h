#pragma once

#include "PluginLoader.h"

#include <optional>

namespace validation
{
/** What to validate and how thoroughly, from the command line. */
struct ValidatorOptions
{
    hosting::PluginLocation location { hosting::PluginFormat::vst3, {}, {} };
    bool quick = false;
    bool editor = true;
    bool helpRequested = false;

    /** The options, or nothing with error set to what was wrong. */
    static std::optional<ValidatorOptions> parse (const juce::StringArray& arguments, juce::String& error);

    static juce::String helpText();
};
} // namespace validation
