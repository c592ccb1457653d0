#pragma once

#include <juce_core/juce_core.h>

namespace hosting
{
/** True when a shared library from inside the folder is mapped into this process: proof that a
    hosted plug-in runs the binary of the bundle it was asked to load. */
bool isModuleLoadedFrom (const juce::File& folder);
} // namespace hosting
