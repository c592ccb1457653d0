#pragma once

/** CPU time one thread of this process has used, read from Linux's /proc. */
namespace ThreadCpuTime
{
/** The calling thread's kernel thread id. */
int currentThreadId();

/** User plus system time of the thread, in seconds; negative when it cannot be read. */
double secondsUsed (int threadId);
} // namespace ThreadCpuTime
