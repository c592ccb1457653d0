/*
 * Loads a .clap shared library and returns a ClapModule only once clap_entry exists, its CLAP
 * version is compatible, init succeeds and the plug-in factory is available. Any failure sets
 * error, undoes what was done and returns null. The destructor mirrors open by calling deinit
 * before closing the library, so the entry and factory pointers stay usable for the object's
 * lifetime.
 */
#include "ClapModule.h"

#include "PlatformCalls.h"

namespace ambrel_clap_host
{
std::unique_ptr<ClapModule> ClapModule::open (const std::string& path, std::string& error)
{
    auto* handle = openLibrary (path, error);
    if (handle == nullptr)
        return {};

    auto fail = [&] (const std::string& reason) -> std::unique_ptr<ClapModule>
    {
        error = reason;
        closeLibrary (handle);
        return {};
    };

    const auto* entry = static_cast<const clap_plugin_entry*> (librarySymbol (handle, "clap_entry"));
    if (entry == nullptr)
        return fail ("the module exports no clap_entry symbol");
    if (! clap_version_is_compatible (entry->clap_version))
        return fail ("clap_entry.clap_version " + std::to_string (entry->clap_version.major) + "."
                     + std::to_string (entry->clap_version.minor) + " is not one this host can use");
    if (! entry->init (path.c_str()))
        return fail ("clap_entry.init returned false");

    const auto* factory = static_cast<const clap_plugin_factory*> (entry->get_factory (CLAP_PLUGIN_FACTORY_ID));
    if (factory == nullptr)
    {
        // init has already succeeded here, so deinit must run before fail closes the library.
        entry->deinit();
        return fail ("clap_entry.get_factory(CLAP_PLUGIN_FACTORY_ID) returned null");
    }

    return std::unique_ptr<ClapModule> (new ClapModule (handle, entry, factory));
}

ClapModule::ClapModule (void* h, const clap_plugin_entry* e, const clap_plugin_factory* f) :
    handle (h), pluginEntry (e), pluginFactory (f)
{
}

ClapModule::~ClapModule()
{
    pluginEntry->deinit();
    closeLibrary (handle);
}
} // namespace ambrel_clap_host
