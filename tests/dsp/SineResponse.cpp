/*
 * Runs a generated sine through the process one sample at a time, drops the first second as
 * settling, and returns in dB the tone's amplitude over the next two seconds relative to the input
 * amplitude.
 */
#include "SineResponse.h"

#include "TestSignals.h"

namespace sine_response
{
double gainDb (const Process& process, double frequencyHz, double sampleRate, float amplitude)
{
    const auto settleSamples = static_cast<int> (sampleRate);
    const auto measureSamples = static_cast<int> (2.0 * sampleRate);
    auto signal = test_signals::sine (frequencyHz, sampleRate, settleSamples + measureSamples, amplitude);

    for (auto& sample : signal)
        sample = process (sample);

    const auto* measured = signal.data() + settleSamples;
    return test_signals::toDb (test_signals::amplitudeAt (measured, measureSamples, frequencyHz, sampleRate)
                               / amplitude);
}
} // namespace sine_response
