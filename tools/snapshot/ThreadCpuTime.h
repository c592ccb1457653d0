#pragma once

/** CPU time the calling thread has used. */
namespace ThreadCpuTime
{
/** User plus system time of the calling thread, in seconds, to the nanosecond: the scheduler's
    own count of the time the thread ran, not the per-tick sampling that /proc's utime and stime
    come from, which misjudges a thread that wakes in step with the clock tick, as a timer-driven
    editor does. Negative when it cannot be read. */
double secondsUsedByCallingThread();
} // namespace ThreadCpuTime
