#include "ThreadCpuTime.h"

#include <fstream>
#include <sstream>
#include <string>

#include <sys/syscall.h>
#include <unistd.h>

namespace ThreadCpuTime
{
int currentThreadId() { return static_cast<int> (syscall (SYS_gettid)); }

double secondsUsed (int threadId)
{
    std::ifstream stat ("/proc/self/task/" + std::to_string (threadId) + "/stat");
    std::string line;

    if (! std::getline (stat, line))
        return -1.0;

    // The thread's name, in parentheses, may hold spaces: the fields follow its closing one.
    const auto nameEnd = line.rfind (')');

    if (nameEnd == std::string::npos)
        return -1.0;

    std::istringstream fields (line.substr (nameEnd + 2));
    std::string field;
    long long userTicks = -1, systemTicks = -1;

    // From the state (field 3): utime and stime are fields 14 and 15.
    for (int index = 3; index <= 15 && fields >> field; ++index)
    {
        if (index == 14)
            userTicks = std::stoll (field);
        else if (index == 15)
            systemTicks = std::stoll (field);
    }

    if (userTicks < 0 || systemTicks < 0)
        return -1.0;

    return static_cast<double> (userTicks + systemTicks) / static_cast<double> (sysconf (_SC_CLK_TCK));
}
} // namespace ThreadCpuTime
