#pragma once

#include "OfflineRenderer.h"

#include <vector>

/** Renders several files with the same settings, a few at a time on threads of their own, each
    file in a processor of its own, so that every output is what a render of that file alone gives. */
namespace BatchRender
{
struct Job
{
    juce::File input, output;
    juce::Result result = juce::Result::ok(); // a failed job is not rendered, only reported
    OfflineRenderer::Report report;
};

/** One job per input, writing into the folder under the input's own name. A job whose output
    would overwrite any of the inputs, or an output of an earlier job, fails before it starts. */
std::vector<Job> jobsInto (const juce::File& folder, const juce::Array<juce::File>& inputs);

/** Runs the jobs on up to numThreads threads and returns when all are done. onFinished is called
    for each job as it ends and onProgress with the overall proportion done, both on the calling
    thread. */
void run (std::vector<Job>& jobs, const OfflineRenderer::Settings& settings, int numThreads,
          const std::function<void (const Job&)>& onFinished, const std::function<void (double)>& onProgress);
} // namespace BatchRender
