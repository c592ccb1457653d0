/*
 * Locates the built VST3 or LV2 binary from build-time paths, adding the URI for LV2 only, and
 * opens it like a host.
 */
#include "BuiltPlugin.h"

#include <gtest/gtest.h>

std::unique_ptr<hosting::PluginUnderTest> openBuiltPlugin (hosting::PluginLoader& loader, hosting::PluginFormat format)
{
    const auto vst3 = format == hosting::PluginFormat::vst3;
    const hosting::PluginLocation location {
        format, hosting::bundleContaining (juce::File (vst3 ? AMBREL_VST3_BINARY : AMBREL_LV2_BINARY)),
        vst3 ? juce::String() : juce::String (AMBREL_LV2_URI)
    };
    juce::String error;
    auto plugin = hosting::PluginUnderTest::open (loader, location, error);
    // EXPECT rather than ASSERT: the failure is recorded and null is returned for the caller to
    // check.
    EXPECT_NE (plugin, nullptr) << error;
    return plugin;
}
