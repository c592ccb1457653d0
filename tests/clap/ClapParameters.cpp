/*
 * Maps our string parameter IDs to fixed CLAP IDs from a written-out table, and turns real-unit
 * values into the plug-in's normalised values through the expected-parameter list.
 */
#include "ClapParameters.h"

#include "ExpectedParameters.h"

#include <map>

namespace ambrel_clap_host
{
clap_id clapIdOf (const std::string& ourId)
{
    static const std::map<std::string, clap_id> ids {
        { "BYPASS", 1974165736u },       { "IN_GAIN", 2686247513u },   { "OUT_GAIN", 866227696u },
        { "INPUT_SOURCE", 1786308176u }, { "HPF_STATE", 1197908272u }, { "LPF_STATE", 2558025012u },
        { "CUERPO", 1998789342u },       { "MADERA", 2266568196u },    { "FOCO", 2163445u },
        { "BRILLO", 1967502902u },       { "COMPRESOR", 1389203636u }, { "COMP_ROUTING", 3481123702u },
    };
    // at throws std::out_of_range for an ID that is not in the table.
    return ids.at (ourId);
}

double clapValueOf (const std::string& ourId, float realValue)
{
    return expectedParameters()[static_cast<size_t> (indexOfParameter (ourId))].normalised (realValue);
}
} // namespace ambrel_clap_host
