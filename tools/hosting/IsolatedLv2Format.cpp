#include "IsolatedLv2Format.h"

#include <cstdlib>

namespace hosting
{
namespace
{
/** Points HOME at an empty folder for its lifetime. Only for the moment the LV2 host is built,
    on the main thread before any other thread runs: setenv is not thread-safe. */
class ScopedEmptyHome
{
public:
    ScopedEmptyHome() :
        emptyHome (juce::File::getSpecialLocation (juce::File::tempDirectory)
                       .getNonexistentChildFile ("ambrel-hosting-home", "", false))
    {
        if (const auto* home = std::getenv ("HOME"))
            previousHome = home;

        emptyHome.createDirectory();
        setenv ("HOME", emptyHome.getFullPathName().toRawUTF8(), 1);
    }

    ~ScopedEmptyHome()
    {
        if (previousHome.has_value())
            setenv ("HOME", previousHome->c_str(), 1);
        else
            unsetenv ("HOME");

        emptyHome.deleteRecursively();
    }

private:
    juce::File emptyHome;
    std::optional<std::string> previousHome;
};
} // namespace

std::unique_ptr<juce::LV2PluginFormat> createIsolatedLv2Format()
{
    const ScopedEmptyHome emptyHome;
    return std::make_unique<juce::LV2PluginFormat>();
}
} // namespace hosting
