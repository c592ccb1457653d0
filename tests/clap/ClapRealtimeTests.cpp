// The process call as an audio thread makes it, at every rate, with odd blocks and every stage in
// use, through start, stop and reset. scripts/check runs it in its RealtimeSanitizer build, where
// any allocation, lock or system call inside the plug-in's process stops it. Parameter events are
// left out: JUCE's parameters take a lock to tell their listeners of every change a host sends, in
// every format's wrapper.

#include "ClapTestSupport.h"

#include <cmath>

using namespace ambrel_clap_host;

using ClapRealtime = ClapPluginTest;

TEST_F (ClapRealtime, ProcessesWithEveryStageInUse)
{
    const std::vector<std::pair<const char*, float>> everyStage {
        { "IN_GAIN", 6 }, { "INPUT_SOURCE", 1 }, { "HPF_STATE", 1 }, { "LPF_STATE", 1 },    { "CUERPO", 3 },
        { "MADERA", 4 },  { "FOCO", -2.5f },     { "BRILLO", 5 },    { "COMPRESOR", 0.7f },
    };

    for (const auto rate : { 44100.0, 48000.0, 96000.0 })
        for (const auto block : { 97u, 511u })
        {
            SCOPED_TRACE (std::to_string (rate) + " Hz, blocks of " + std::to_string (block));
            std::string error;
            HostedPlugin instance (*builtClap(), host, error);
            ASSERT_TRUE (error.empty()) << error;

            std::vector<ParamChange> settings;
            for (const auto& [id, real] : everyStage)
                settings.push_back ({ 0, clapIdOf (id), clapValueOf (id, real) });
            instance.flush (settings);
            ASSERT_TRUE (instance.activate (rate, 1, block));

            const auto input = testSignal (2, static_cast<uint32_t> (rate / 4), rate);
            for (int pass = 0; pass < 2; ++pass) // the second after a reset
            {
                const auto output = instance.process (input, block, {}, error);
                ASSERT_TRUE (error.empty()) << error;
                for (const auto& channel : output)
                    for (const auto sample : channel)
                        ASSERT_TRUE (std::isfinite (sample));
                host.runOnAudioThread ([&] { instance.plugin().reset (&instance.plugin()); });
            }
        }
}
