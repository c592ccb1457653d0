#pragma once

#include "HostedPlugin.h"

#include <string>

namespace ambrel_clap_host
{
/** 32-bit float WAV, the renderer's lossless output, read and written without any audio library. */
bool writeFloatWav (const std::string& path, const Signal& signal, uint32_t sampleRate);

/** Reads a 32-bit float WAV (plain or extensible header); false for anything else. */
bool readFloatWav (const std::string& path, Signal& signal, uint32_t& sampleRate);
} // namespace ambrel_clap_host
