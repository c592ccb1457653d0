#pragma once

#include "ClapModule.h"
#include "TestHost.h"

#include <cstdint>
#include <string>
#include <vector>

namespace ambrel_clap_host
{
/** Audio as channels of samples. */
using Signal = std::vector<std::vector<float>>;

/** A parameter change at a frame of the whole run, in the value space the plug-in declares. */
struct ParamChange
{
    uint32_t frame;
    clap_id id;
    double value;
};

/** One instance of the plug-in, created and initialised on the calling (main) thread and
    destroyed with this object. Each method names the thread it runs its CLAP calls on. */
class HostedPlugin
{
public:
    /** Creates the first plug-in the factory describes. Fills error when that fails. */
    HostedPlugin (const ClapModule& module, TestHost& host, std::string& error);
    ~HostedPlugin();

    HostedPlugin (const HostedPlugin&) = delete;
    HostedPlugin& operator= (const HostedPlugin&) = delete;

    const clap_plugin& plugin() const { return *instance; }

    template <typename Extension>
    const Extension* extension (const char* id) const
    {
        return static_cast<const Extension*> (instance->get_extension (instance, id));
    }

    /** Main thread. */
    bool activate (double sampleRate, uint32_t minFrames, uint32_t maxFrames);
    void deactivate();

    /** The input (one channel per port channel) through the plug-in in blocks of blockSize
        frames, with the changes sent as parameter events at their frames: start_processing,
        process per block and stop_processing, all on the audio thread. Fills error and stops at
        the first status that is not CLAP_PROCESS_CONTINUE. */
    Signal process (const Signal& input, uint32_t blockSize, const std::vector<ParamChange>& changes,
                    std::string& error);

    /** params.flush from the main thread while inactive: the changes reach the plug-in without
        audio. */
    void flush (const std::vector<ParamChange>& changes);

    /** params.value; NaN when the plug-in does not answer. Main thread. */
    double value (clap_id id) const;

    /** clap.state save and load, main thread. Load hands the bytes over in pieces of at most
        readSize, as a host reading a file may. */
    bool saveState (std::vector<uint8_t>& bytes) const;
    bool loadState (const std::vector<uint8_t>& bytes, size_t readSize = 4096);

    TestHost& host;

private:
    const clap_plugin* instance = nullptr;
    bool active = false;
};
} // namespace ambrel_clap_host
