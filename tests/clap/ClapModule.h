#pragma once

#include <clap/clap.h>

#include <memory>
#include <string>

namespace ambrel_clap_host
{
/** A built .clap loaded as a shared library, its entry initialised for as long as this object lives. */
class ClapModule
{
public:
    /** Opens the file and checks what a host checks before anything else: the entry's symbol, its
        CLAP version, init() and the plug-in factory. Fills error when it cannot. */
    static std::unique_ptr<ClapModule> open (const std::string& path, std::string& error);
    ~ClapModule();

    ClapModule (const ClapModule&) = delete;
    ClapModule& operator= (const ClapModule&) = delete;

    const clap_plugin_entry& entry() const { return *pluginEntry; }
    const clap_plugin_factory& factory() const { return *pluginFactory; }

private:
    ClapModule (void* handle, const clap_plugin_entry* entry, const clap_plugin_factory* factory);

    void* handle;
    const clap_plugin_entry* pluginEntry;
    const clap_plugin_factory* pluginFactory;
};
} // namespace ambrel_clap_host
