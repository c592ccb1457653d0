#include "PlatformCalls.h"

#ifdef _WIN32
    #include <windows.h>
#else
    #include <dlfcn.h>
    #include <poll.h>
#endif

namespace ambrel_clap_host
{
#ifdef _WIN32
void* openLibrary (const std::string& path, std::string& error)
{
    // The wide call, so that a path outside the system's ANSI code page loads too.
    const auto length = MultiByteToWideChar (CP_UTF8, 0, path.c_str(), -1, nullptr, 0);
    std::wstring widePath (static_cast<size_t> (length > 0 ? length : 1), L'\0');
    MultiByteToWideChar (CP_UTF8, 0, path.c_str(), -1, widePath.data(), length);

    auto* library = LoadLibraryW (widePath.c_str());
    if (library == nullptr)
        error = "LoadLibraryW failed with error " + std::to_string (GetLastError());
    return reinterpret_cast<void*> (library);
}

void* librarySymbol (void* library, const char* name)
{
    return reinterpret_cast<void*> (GetProcAddress (static_cast<HMODULE> (library), name));
}

void closeLibrary (void* library) { FreeLibrary (static_cast<HMODULE> (library)); }

bool isReadableNow (int) { return false; }
#else
void* openLibrary (const std::string& path, std::string& error)
{
    // RTLD_LOCAL: the plug-in's own copies of its libraries stay its own, as in a host.
    auto* library = dlopen (path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr)
        error = "dlopen failed: " + std::string (dlerror());
    return library;
}

void* librarySymbol (void* library, const char* name) { return dlsym (library, name); }

void closeLibrary (void* library) { dlclose (library); }

bool isReadableNow (int fd)
{
    pollfd ready { fd, POLLIN, 0 };
    return poll (&ready, 1, 0) > 0;
}
#endif
} // namespace ambrel_clap_host
