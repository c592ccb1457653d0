/*
 * Plans and runs a batch of offline renders. jobsInto settles each input's output path and marks
 * colliding jobs as failed before anything runs; run then has worker threads claim jobs through
 * one atomic counter, render them and queue each finished index under a mutex. The calling thread
 * alone waits on that queue, calls onFinished for each ended job and onProgress with the average
 * of per-job proportions, then joins the workers. Each job is written only by the worker that
 * claimed it and is read by the caller only after its index has been queued.
 */
#include "BatchRender.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace BatchRender
{
std::vector<Job> jobsInto (const juce::File& folder, const juce::Array<juce::File>& inputs)
{
    std::vector<Job> jobs;

    for (const auto& input : inputs)
    {
        Job job;
        job.input = input;
        job.output = folder.getChildFile (input.getFileName());

        // True when this job's output is the same file as the given one.
        const auto writes = [&] (const juce::File& file) { return OfflineRenderer::isSameFile (job.output, file); };
        const auto earlier = std::find_if (jobs.begin(), jobs.end(), [&] (const Job& j) { return writes (j.output); });
        // The check against all inputs, later ones included, comes first: with the folder set to
        // an input's own folder, that job fails as an overwrite; for a/x.wav and b/x.wav into c,
        // the second fails naming a/x.wav.
        if (const auto overwritten = std::find_if (inputs.begin(), inputs.end(), writes); overwritten != inputs.end())
            job.result = juce::Result::fail ("the output would overwrite the input: " + overwritten->getFullPathName());
        else if (earlier != jobs.end())
            job.result = juce::Result::fail ("an earlier input has the same name: " + earlier->input.getFullPathName());

        // Failed jobs are kept so every input gets its own report, and later jobs are still
        // compared with their outputs.
        jobs.push_back (job);
    }

    return jobs;
}

void run (std::vector<Job>& jobs, const OfflineRenderer::Settings& settings, int numThreads,
          const std::function<void (const Job&)>& onFinished, const std::function<void (double)>& onProgress)
{
    const auto numJobs = jobs.size();
    // One atomic slot per job, so workers update progress without the mutex.
    std::unique_ptr<std::atomic<double>[]> proportions (new std::atomic<double>[numJobs]);
    for (size_t i = 0; i < numJobs; ++i)
        proportions[i] = 0.0;

    std::atomic<size_t> nextJob { 0 };
    std::mutex mutex;
    std::condition_variable jobEnded;
    std::vector<size_t> ended;

    const auto work = [&]
    {
        // The atomic post-increment hands each index to exactly one thread; a worker stops once
        // the counter passes the last job.
        for (auto index = nextJob++; index < numJobs; index = nextJob++)
        {
            auto& job = jobs[index];
            if (job.result.wasOk())
            {
                auto jobSettings = settings;
                jobSettings.input = job.input;
                jobSettings.output = job.output;
                job.result = OfflineRenderer::render (jobSettings, job.report,
                                                      [&] (double proportion) { proportions[index] = proportion; });
            }
            // Set for skipped and failed jobs too, so the overall proportion reaches 1.
            proportions[index] = 1.0;

            const std::lock_guard<std::mutex> lock (mutex);
            ended.push_back (index);
            jobEnded.notify_one();
        }
    };

    std::vector<std::thread> threads;
    // min(numJobs, max(1, numThreads)) threads: a value below 1 still gives one, and no jobs gives
    // none, with the loop below not entered.
    for (size_t i = 0; i < std::min (numJobs, static_cast<size_t> (std::max (1, numThreads))); ++i)
        threads.emplace_back (work);

    // Reports go out from here, so that the caller prints from one thread only.
    for (size_t reported = 0; reported < numJobs;)
    {
        std::vector<size_t> justEnded;
        {
            std::unique_lock<std::mutex> lock (mutex);
            // The 100 ms timeout keeps progress reports coming while long jobs run without ending.
            jobEnded.wait_for (lock, std::chrono::milliseconds (100), [&] { return ! ended.empty(); });
            // Swapping under the lock empties the queue; the callbacks then run without the lock,
            // so workers are not held up by them.
            std::swap (justEnded, ended);
        }

        for (const auto index : justEnded)
            onFinished (jobs[index]);
        reported += justEnded.size();

        double done = 0.0;
        for (size_t i = 0; i < numJobs; ++i)
            done += proportions[i];
        // E.g. 4 jobs, two done and one halfway: (1 + 1 + 0.5 + 0) / 4 = 0.625.
        onProgress (done / static_cast<double> (numJobs));
    }

    for (auto& thread : threads)
        thread.join();
}
} // namespace BatchRender
