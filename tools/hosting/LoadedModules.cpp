#include "LoadedModules.h"

#include <climits>
#include <cstdlib>

namespace hosting
{
namespace
{
juce::String canonicalPathOf (const juce::File& file)
{
    char resolved[PATH_MAX];
    if (realpath (file.getFullPathName().toRawUTF8(), resolved) == nullptr)
        return file.getFullPathName();
    return juce::String (juce::CharPointer_UTF8 (resolved));
}
} // namespace

bool isModuleLoadedFrom (const juce::File& folder)
{
    const auto prefix = juce::File::addTrailingSeparator (canonicalPathOf (folder));

    // Each line of the map ends with the mapped file's path, which may contain spaces.
    juce::StringArray lines;
    lines.addLines (juce::File ("/proc/self/maps").loadFileAsString());

    for (const auto& line : lines)
    {
        const auto pathStart = line.indexOfChar ('/');
        if (pathStart >= 0 && line.substring (pathStart).startsWith (prefix))
            return true;
    }

    return false;
}
} // namespace hosting
