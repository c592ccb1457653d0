#pragma once

#include <string>

namespace ambrel_clap_host
{
/** The few calls a host makes that differ between Linux and Windows, so that one host serves both. */

/** Loads a plug-in's shared library (a UTF-8 path); null with the system's reason in error. */
void* openLibrary (const std::string& path, std::string& error);
void* librarySymbol (void* library, const char* name);
void closeLibrary (void* library);

/** Whether a file descriptor the plug-in registered has data to read now. Windows plug-ins
    register none: CLAP's file-descriptor extension is for POSIX systems. */
bool isReadableNow (int fd);
} // namespace ambrel_clap_host
