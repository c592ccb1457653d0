/*
 * Writes the fixed EQ voicings of the two line inputs into a LineInputEqChain, one function per
 * input, each setting only the fields it names and leaving every other field of the chain as it
 * was.
 */
#include "LineVoicings.h"

namespace LineVoicings
{
/** LINE 1: a pickup that wants body and less boxiness. */
void writeLine1 (LineInputEqChain& chain)
{
    chain.band0Enabled = true;
    chain.band0Hz = 150.0f;
    chain.band0Q = 0.7071f;
    chain.band0GainDb = 3.0f;
    chain.band1Hz = 350.0f;
    chain.band1Q = 1.0f;
    chain.band1GainDb = -7.0f;
    chain.band2Hz = 1000.0f;
    chain.band2Q = 1.0f;
    chain.band2GainDb = -3.0f;
    chain.band4Hz = 3121.0f;
    chain.band4Q = 1.0f;
    chain.band4BaseGainDb = -1.0f;
    chain.band4MaxCutDb = 6.0f;
    chain.outputGainDb = 2.0f;
    chain.hpfHz = 80.0f;
    chain.hpfOrder = 3;
    chain.lpfHz = 10000.0f;
    chain.lpfOrder = 2;
}

/** LINE 2: a brighter, thinner pickup that needs its low mids carved harder. */
void writeLine2 (LineInputEqChain& chain)
{
    // Unlike writeLine1, this sets no band-0 field and enables band 3; any field it does not name
    // keeps whatever the chain already held.
    chain.band1Hz = 120.0f;
    chain.band1Q = 2.0f;
    chain.band1GainDb = 6.0f;
    chain.band2Hz = 300.0f;
    chain.band2Q = 0.75f;
    chain.band2GainDb = -12.0f;
    chain.band3Enabled = true;
    chain.band3Hz = 1000.0f;
    chain.band3Q = 1.0f;
    chain.band3GainDb = -9.0f;
    chain.band4Hz = 3121.0f;
    chain.band4Q = 1.0f;
    chain.band4BaseGainDb = -1.0f;
    chain.band4MaxCutDb = 6.0f;
    chain.outputGainDb = 6.0f;
    chain.hpfHz = 75.0f;
    chain.hpfOrder = 4;
    chain.lpfHz = 12000.0f;
    chain.lpfOrder = 2;
}
} // namespace LineVoicings
