#pragma once

/** One channel of a topology-preserving state-variable filter's band-pass output: the side-chain
    detectors' filter, in the arithmetic of juce::dsp::StateVariableTPTFilter, but inline and small
    enough to be copied into a processing loop.
*/
class TptBandPass
{
public:
    void prepare (double sampleRate, float cutoffHz, float resonance) noexcept;

    void reset() noexcept { s1 = s2 = 0.0f; }

    float processSample (float x) noexcept
    {
        const auto yHP = h * (x - s1 * (g + R2) - s2);
        const auto yBP = yHP * g + s1;
        s1 = yHP * g + yBP;
        const auto yLP = yBP * g + s2;
        s2 = yBP * g + yLP;
        return yBP;
    }

private:
    float g = 0.0f, R2 = 0.0f, h = 1.0f;
    float s1 = 0.0f, s2 = 0.0f;
};
