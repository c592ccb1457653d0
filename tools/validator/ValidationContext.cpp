/*
 * Opens a new instance from the shared loader and location; a load failure becomes a failed check
 * naming the purpose, and null is returned.
 */
#include "ValidationContext.h"

namespace validation
{
std::unique_ptr<hosting::PluginUnderTest> ValidationContext::openPlugin (const juce::String& purpose)
{
    juce::String error;
    auto plugin = hosting::PluginUnderTest::open (loader, location, error);
    if (plugin == nullptr)
        report.expect (false, "load the plug-in " + purpose, error);
    return plugin;
}
} // namespace validation
