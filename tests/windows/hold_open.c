/* hold_open.exe FILE PROGRAM [ARGUMENTS...]
   Runs PROGRAM while FILE is held open the way an audio player or editor on Windows holds a file
   it shows: others may read it, but not write, rename over or delete it. Exits with PROGRAM's
   exit code, or 100 when FILE or PROGRAM cannot be opened. */
#include <stdio.h>
#include <wchar.h>
#include <windows.h>

static void appendQuoted (wchar_t* commandLine, size_t size, const wchar_t* argument)
{
    wcsncat (commandLine, L" \"", size - wcslen (commandLine) - 1);
    wcsncat (commandLine, argument, size - wcslen (commandLine) - 1);
    wcsncat (commandLine, L"\"", size - wcslen (commandLine) - 1);
}

int wmain (int argc, wchar_t** argv)
{
    if (argc < 3)
        return 100;

    HANDLE held = CreateFileW (argv[1], GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING, 0, NULL);
    if (held == INVALID_HANDLE_VALUE)
        return 100;

    static wchar_t commandLine[32768];
    for (int i = 2; i < argc; ++i)
        appendQuoted (commandLine, sizeof commandLine / sizeof *commandLine, argv[i]);

    STARTUPINFOW startup = { sizeof startup };
    PROCESS_INFORMATION process;
    if (! CreateProcessW (argv[2], commandLine + 1, NULL, NULL, FALSE, 0, NULL, NULL, &startup, &process))
        return 100;

    WaitForSingleObject (process.hProcess, INFINITE);
    DWORD code = 100;
    GetExitCodeProcess (process.hProcess, &code);
    CloseHandle (held);
    return (int) code;
}
