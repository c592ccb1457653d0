#pragma once

#include <functional>

/** Steady-state gain of a single-channel process, measured by running a sine through it. */
namespace sine_response
{
using Process = std::function<float (float)>;

/** Gain in dB at frequencyHz after one second of settling, measured over the following two seconds
    (a whole number of periods for any frequency that is a multiple of 0.5 Hz). */
double gainDb (const Process& process, double frequencyHz, double sampleRate, float amplitude = 0.5f);
} // namespace sine_response
