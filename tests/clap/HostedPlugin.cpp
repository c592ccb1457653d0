/*
 * Drives one plug-in instance through the calls a CLAP host makes. The constructor creates the
 * factory's first descriptor and runs init on it. activate and deactivate record whether the
 * plug-in is active, so the destructor can deactivate it before destroy. process runs
 * start_processing, one process call per block with that block's parameter events, and
 * stop_processing, all inside the test host's audio thread. flush, value and the state calls go
 * through the params and state extensions, with two small adapters turning a byte vector into a
 * clap_istream or clap_ostream.
 */
#include "HostedPlugin.h"

#include "ClapEvents.h"

#include "../../processor/RealtimeAnnotations.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace ambrel_clap_host
{
namespace
{
/** The process call as an audio thread makes it: in a RealtimeSanitizer build of the host, any
    allocation, lock or system call inside the plug-in's process stops the test. */
clap_process_status processOnTheAudioThread (const clap_plugin* plugin, const clap_process* process) AMBREL_NONBLOCKING
{
    return plugin->process (plugin, process);
}

struct ReadStream
{
    const std::vector<uint8_t>& bytes;
    size_t readSize;
    size_t position = 0;

    // ctx is the struct's own this, so the stream must be used where it was built; a copy would
    // still point at the original.
    clap_istream stream {
        this,
        [] (const clap_istream* s, void* buffer, uint64_t size) -> int64_t
        {
            auto& self = *static_cast<ReadStream*> (s->ctx);
            // Never more than the plug-in asked for, than readSize, or than what is left; for
            // example 20 bytes with readSize 7 give reads of 7, 7 and 6, then 0, which ends the
            // stream.
            const auto count = std::min<uint64_t> ({ size, self.readSize, self.bytes.size() - self.position });
            std::memcpy (buffer, self.bytes.data() + self.position, count);
            self.position += count;
            return static_cast<int64_t> (count);
        }
    };
};

struct WriteStream
{
    std::vector<uint8_t>& bytes;

    clap_ostream stream { this,
                          [] (const clap_ostream* s, const void* buffer, uint64_t size) -> int64_t
                          {
                              auto& self = *static_cast<WriteStream*> (s->ctx);
                              const auto* data = static_cast<const uint8_t*> (buffer);
                              // Appends, so saveState adds to whatever the vector already held.
                              self.bytes.insert (self.bytes.end(), data, data + size);
                              return static_cast<int64_t> (size);
                          } };
};
} // namespace

HostedPlugin::HostedPlugin (const ClapModule& module, TestHost& testHost, std::string& error) : host (testHost)
{
    const auto& factory = module.factory();
    // With no plug-in on offer, instance stays null and the destructor does nothing.
    if (factory.get_plugin_count (&factory) == 0)
    {
        error = "the plug-in factory offers no plug-in";
        return;
    }

    const auto* descriptor = factory.get_plugin_descriptor (&factory, 0);
    // Only the first descriptor is used, however many the factory counts.
    instance = factory.create_plugin (&factory, host.clap(), descriptor->id);
    if (instance == nullptr)
    {
        error = std::string ("create_plugin(\"") + descriptor->id + "\") returned null";
        return;
    }

    if (! instance->init (instance))
    {
        error = "clap_plugin.init returned false";
        // A plug-in whose init failed is destroyed here and instance is cleared, so the destructor
        // skips it.
        instance->destroy (instance);
        instance = nullptr;
    }
}

HostedPlugin::~HostedPlugin()
{
    if (instance == nullptr)
        return;

    // CLAP requires a plug-in to be deactivated before destroy; deactivate does nothing when
    // activate never succeeded.
    deactivate();
    instance->destroy (instance);
}

bool HostedPlugin::activate (double sampleRate, uint32_t minFrames, uint32_t maxFrames)
{
    // Kept from the plug-in's answer, so a failed activate leaves the object inactive and the
    // plug-in's deactivate is never called for it.
    active = instance->activate (instance, sampleRate, minFrames, maxFrames);
    return active;
}

void HostedPlugin::deactivate()
{
    if (active)
        instance->deactivate (instance);
    active = false;
}

Signal HostedPlugin::process (const Signal& input, uint32_t blockSize, const std::vector<ParamChange>& changes,
                              std::string& error)
{
    const auto numChannels = static_cast<uint32_t> (input.size());
    const auto numFrames = static_cast<uint32_t> (input.front().size());
    // Zero-filled for the whole run, so blocks never reached after an error stay silent.
    Signal output (numChannels, std::vector<float> (numFrames, 0.0f));

    host.runOnAudioThread (
        [&]
        {
            // A failed start leaves the output all zeros with error set, and stop_processing is
            // not called.
            if (! instance->start_processing (instance))
            {
                error = "clap_plugin.start_processing returned false";
                return;
            }

            // Buffers are filled and copied out here in the host, outside processOnTheAudioThread,
            // so the realtime check sees only the plug-in's process call.
            Signal inBlock (numChannels), outBlock (numChannels);
            std::vector<float*> inPointers (numChannels), outPointers (numChannels);
            auto nextChange = changes.begin();

            for (uint32_t start = 0; start < numFrames && error.empty(); start += blockSize)
            {
                // The last block may be short: 6000 frames in blocks of 509 end with a block of
                // 401.
                const auto length = std::min (blockSize, numFrames - start);
                for (uint32_t ch = 0; ch < numChannels; ++ch)
                {
                    inBlock[ch].assign (input[ch].begin() + start, input[ch].begin() + start + length);
                    outBlock[ch].assign (length, 0.0f);
                    inPointers[ch] = inBlock[ch].data();
                    outPointers[ch] = outBlock[ch].data();
                }

                InputEvents events;
                // Changes must be in frame order; each one before this block's end goes in with
                // its frame relative to the block, so frame 777 with blocks of 509 lands in the
                // second block at 268.
                for (; nextChange != changes.end() && nextChange->frame < start + length; ++nextChange)
                    events.add (nextChange->frame - start, nextChange->id, nextChange->value);
                OutputEvents outEvents;

                // One 32-bit port each way (data64 null), with zero latency and no constant
                // channels.
                clap_audio_buffer in { inPointers.data(), nullptr, numChannels, 0, 0 };
                clap_audio_buffer out { outPointers.data(), nullptr, numChannels, 0, 0 };
                clap_process process {};
                // steady_time counts frames from the start of this process call, so it begins at 0
                // on every call.
                process.steady_time = start;
                process.frames_count = length;
                process.transport = nullptr;
                process.audio_inputs = &in;
                process.audio_outputs = &out;
                process.audio_inputs_count = 1;
                process.audio_outputs_count = 1;
                process.in_events = events.clap();
                process.out_events = outEvents.clap();

                const auto status = processOnTheAudioThread (instance, &process);
                // Any other status, CLAP_PROCESS_SLEEP included, ends the loop once this block's
                // output has been kept.
                if (status != CLAP_PROCESS_CONTINUE)
                    error = "clap_plugin.process returned status " + std::to_string (status)
                            + " for the block at frame " + std::to_string (start) + ", not CLAP_PROCESS_CONTINUE";

                for (uint32_t ch = 0; ch < numChannels; ++ch)
                    std::copy (outBlock[ch].begin(), outBlock[ch].end(), output[ch].begin() + start);
            }

            // Reached even when a status ended the loop early.
            instance->stop_processing (instance);
        });

    return output;
}

void HostedPlugin::flush (const std::vector<ParamChange>& changes)
{
    InputEvents events;
    // Every change goes at time 0 whatever its frame, since flush has no audio to place it in.
    for (const auto& change : changes)
        events.add (0, change.id, change.value);
    OutputEvents outEvents;

    // Without a params extension nothing is sent and no error is reported; the plug-in's output
    // events are dropped.
    if (const auto* params = extension<clap_plugin_params> (CLAP_EXT_PARAMS))
        params->flush (instance, events.clap(), outEvents.clap());
}

double HostedPlugin::value (clap_id id) const
{
    // Starts as NaN, which is also what comes back when the plug-in has no params extension.
    double result = std::nan ("");
    if (const auto* params = extension<clap_plugin_params> (CLAP_EXT_PARAMS))
        if (! params->get_value (instance, id, &result))
            return std::nan ("");
    return result;
}

bool HostedPlugin::saveState (std::vector<uint8_t>& bytes) const
{
    const auto* state = extension<clap_plugin_state> (CLAP_EXT_STATE);
    WriteStream stream { bytes };
    // The stream lives in this call, so the plug-in must finish writing before save returns.
    return state != nullptr && state->save (instance, &stream.stream);
}

bool HostedPlugin::loadState (const std::vector<uint8_t>& bytes, size_t readSize)
{
    const auto* state = extension<clap_plugin_state> (CLAP_EXT_STATE);
    // Handed over in pieces of at most readSize, so the plug-in must keep reading until a read
    // returns 0.
    ReadStream stream { bytes, readSize };
    return state != nullptr && state->load (instance, &stream.stream);
}
} // namespace ambrel_clap_host
