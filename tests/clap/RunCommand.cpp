/*
 * Spawns a program without a shell, sends both of its output streams to one file, and waits for
 * its exit status.
 */
#include "RunCommand.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace ambrel_clap_host
{
int runCommand (const std::vector<std::string>& arguments, const std::string& outputFile)
{
    std::vector<char*> argv;
    for (const auto& argument : arguments)
        argv.push_back (const_cast<char*> (argument.c_str()));
    argv.push_back (nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init (&actions);
    posix_spawn_file_actions_addopen (&actions, 1, outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // The dup2 must come after the open, so that standard error copies the log file and not the
    // parent's output.
    posix_spawn_file_actions_adddup2 (&actions, 1, 2);

    pid_t child = 0;
    // posix_spawn does no PATH search, so argv[0] must be the program's path.
    const auto started = posix_spawn (&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy (&actions);
    if (started != 0)
        return -1;

    int status = 0;
    if (waitpid (child, &status, 0) != child || ! WIFEXITED (status))
        return -1;
    return WEXITSTATUS (status);
}
} // namespace ambrel_clap_host
