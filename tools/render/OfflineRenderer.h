#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

#include <functional>

/** Runs an audio file through the real processor, for batch work and repeatable listening
    tests: latency compensated, so the output lines up sample for sample with the input. */
class OfflineRenderer
{
public:
    static constexpr int maxBlockSize = 65536;
    static constexpr double maxTailSeconds = 60.0;

    enum class Dither
    {
        none,
        tpdf
    };

    struct Settings
    {
        juce::File input, output;
        juce::StringArray assignments; // "ID=value", applied after the state file
        juce::File stateFile;
        int bitDepth = 24; // 16 or 24 (integer) or 32 (float)
        Dither dither = Dither::tpdf; // for 16-bit output only; 24 bits and float are never dithered
        int blockSize = 512;
        double tailSeconds = 0.0;
    };

    struct Report
    {
        double sampleRate = 0.0;
        int numChannels = 0;
        juce::int64 numFrames = 0;
        int latencySamples = 0;
        float peakDb = -100.0f;
        float rmsDb = -100.0f;
        juce::int64 clippedSamples = 0; // beyond full scale in integer output
    };

    /** Checks the settings that do not depend on the files: bit depth, block size and tail. */
    static juce::Result checkSettings (const Settings& settings);

    /** Renders; on failure returns a one-line reason and leaves no output file behind. */
    static juce::Result render (const Settings& settings, Report& report,
                                const std::function<void (double)>& progress = {});

    /** True when both name the same file, directly or through links. */
    static bool isSameFile (const juce::File& a, const juce::File& b);
};
