#pragma once

#include "../dsp/LineInputEqChain.h"

/** The fixed voicings of the two line (pickup) inputs, written once into their chains. */
namespace LineVoicings
{
void writeLine1 (LineInputEqChain& chain);
void writeLine2 (LineInputEqChain& chain);
} // namespace LineVoicings
