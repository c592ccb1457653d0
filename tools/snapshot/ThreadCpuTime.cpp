/*
 * Reads the calling thread's CPU clock through POSIX clock_gettime, giving seconds, or -1 on
 * failure.
 */
#include "ThreadCpuTime.h"

#include <ctime>

namespace ThreadCpuTime
{
double secondsUsedByCallingThread()
{
    timespec time {};

    if (clock_gettime (CLOCK_THREAD_CPUTIME_ID, &time) != 0)
        return -1.0;

    return static_cast<double> (time.tv_sec) + static_cast<double> (time.tv_nsec) * 1.0e-9;
}
} // namespace ThreadCpuTime
