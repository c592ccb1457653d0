#pragma once

#include "PluginUnderTest.h"

/** The plug-in as this build made it, in the given format, loaded the way a host does. A failure
    to load fails the running test and gives nothing. */
std::unique_ptr<hosting::PluginUnderTest> openBuiltPlugin (hosting::PluginLoader& loader, hosting::PluginFormat format);
