#pragma once

#include "CheckReport.h"
#include "PluginUnderTest.h"

namespace validation
{
/** What every group of checks shares: the plug-in under test, where the results go and how
    thoroughly to go through it. */
struct ValidationContext
{
    hosting::PluginLoader& loader;
    hosting::PluginLocation location;
    CheckReport& report;
    bool quick = false;

    /** A new instance; a failure to load is reported as a failed check. */
    std::unique_ptr<hosting::PluginUnderTest> openPlugin (const juce::String& purpose);

    bool isVst3() const { return location.format == hosting::PluginFormat::vst3; }
};
} // namespace validation
