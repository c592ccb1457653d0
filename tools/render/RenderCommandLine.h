#pragma once

#include "OfflineRenderer.h"

/** What a command line asks the renderer for: one input into one output, or any number of
    inputs into a folder, each under its own name. */
struct RenderCommandLine
{
    OfflineRenderer::Settings settings; // everything but the input and the output
    juce::Array<juce::File> inputs;
    juce::File output; // one input
    juce::File outputFolder; // many inputs
    int jobs = 1;
    bool quiet = false;
    bool helpRequested = false;
    bool presetListRequested = false;
    bool versionRequested = false;
    bool wrongNumberOfFiles = false;

    static constexpr int maxJobs = 256;

    /** Reads the arguments (without the program name), relative to the working folder; fails with
        a one-line reason for an unknown option or a value that is not what its option takes. */
    static juce::Result parse (const juce::StringArray& arguments, RenderCommandLine& commandLine);

    bool isBatch() const { return outputFolder != juce::File(); }
};
