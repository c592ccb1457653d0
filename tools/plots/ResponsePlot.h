#pragma once

#include <juce_graphics/juce_graphics.h>

#include <functional>
#include <vector>

/** A magnitude-response chart on a logarithmic frequency axis, drawn to an image. */
class ResponsePlot
{
public:
    struct Curve
    {
        juce::String name;
        juce::Colour colour;
        std::vector<float> magnitudeDb; // one value per FFT bin, 0 .. Nyquist
    };

    ResponsePlot (juce::String title, float minimumDb, float maximumDb);

    void add (Curve curve);

    /** Draws the chart for data measured at the given rate. */
    juce::Image draw (double sampleRate, int width, int height) const;

    /** Magnitude in dB of a system's impulse response, per bin of a 2^order FFT. */
    static std::vector<float> measure (const std::function<float (float)>& processSample, int fftOrder);

private:
    juce::String title;
    float minimumDb, maximumDb;
    std::vector<Curve> curves;
};
