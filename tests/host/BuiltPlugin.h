#pragma once

#include "PluginUnderTest.h"

#include <gtest/gtest.h>

/** The plug-in as this build made it, in the given format, loaded the way a host does. A failure
    to load fails the running test and gives nothing. */
std::unique_ptr<hosting::PluginUnderTest> openBuiltPlugin (hosting::PluginLoader& loader, hosting::PluginFormat format);

/** Both formats a host loads the built plug-in in, and test names that say which one ran. */
inline auto builtFormats() { return testing::Values (hosting::PluginFormat::vst3, hosting::PluginFormat::lv2); }
inline std::string formatTestName (const testing::TestParamInfo<hosting::PluginFormat>& format)
{
    return hosting::toString (format.param).toStdString();
}

/** A test that runs once in each format. */
class InEachFormat : public testing::TestWithParam<hosting::PluginFormat>
{
protected:
    std::unique_ptr<hosting::PluginUnderTest> open() { return openBuiltPlugin (loader, GetParam()); }
    bool isVst3() const { return GetParam() == hosting::PluginFormat::vst3; }

    /** An LV2 plug-in has a fixed set of ports, its default stereo; a VST3 takes mono too. */
    std::vector<int> channelCounts() const { return isVst3() ? std::vector<int> { 2, 1 } : std::vector<int> { 2 }; }

    hosting::PluginLoader loader;
};
