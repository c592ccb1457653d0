/*
 * Points HOME, the XDG folders and the proxy variables of the process at a fresh temporary folder
 * and an unreachable proxy, keeping the folder in home so that endUserIsolation and isolatedHome
 * find it later.
 */
#include "IsolatedUser.h"

#include <cstdlib>
#include <string>

namespace test_support
{
namespace
{
std::string home;
} // namespace

void isolateUser()
{
    char folder[] = "/tmp/ambrel-test-home-XXXXXX";
    // mkdtemp replaces the XXXXXX in place; without a folder the run stops.
    if (mkdtemp (folder) == nullptr)
        std::abort();
    home = folder;

    // The final 1 overwrites any value inherited from the parent environment.
    setenv ("HOME", home.c_str(), 1);
    for (const auto& [variable, child] : { std::pair { "XDG_CONFIG_HOME", "/.config" },
                                           { "XDG_CACHE_HOME", "/.cache" },
                                           { "XDG_DATA_HOME", "/.local/share" } })
        setenv (variable, (home + child).c_str(), 1);

    // The network library reads these; loopback servers of the tests stay reachable directly.
    for (const auto* variable : { "http_proxy", "https_proxy", "HTTP_PROXY", "HTTPS_PROXY", "ALL_PROXY", "all_proxy" })
        setenv (variable, unreachableProxy, 1);
    for (const auto* variable : { "no_proxy", "NO_PROXY" })
        setenv (variable, "127.0.0.1,localhost", 1);
}

void endUserIsolation() { isolatedHome().deleteRecursively(); }

juce::File isolatedHome() { return juce::File (home); }
} // namespace test_support
