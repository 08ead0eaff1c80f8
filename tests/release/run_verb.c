/* run_verb.exe PATH: starts the installed Explorer verb on PATH as Explorer
 * does, and exits with the started program's exit status: it reads the
 * verb's command from HKCU\Software\Classes\*\shell\quill\command, puts the
 * path in place of %1 and hands the result to CreateProcessW as the command
 * line, the child sharing this program's standard handles.
 * (Wine's ShellExecute does not look verbs up under *\shell, so the test
 * cannot ask the shell itself.) Exit status 100 and a message on standard
 * error when the verb cannot be read or started. */
#include <windows.h>
#include <stdio.h>
#include <wchar.h>

static int fail(const char* what, DWORD error) {
    fprintf(stderr, "run_verb: %s (error %lu)\n", what, (unsigned long)error);
    return 100;
}

int wmain(int argc, wchar_t** argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: run_verb PATH\n");
        return 100;
    }
    wchar_t command[4096];
    DWORD size = sizeof command;
    LSTATUS status = RegGetValueW(HKEY_CURRENT_USER, L"Software\\Classes\\*\\shell\\quill\\command",
                                  NULL, RRF_RT_REG_SZ, NULL, command, &size);
    if (status != ERROR_SUCCESS) return fail("no verb command in the registry", (DWORD)status);

    wchar_t* marker = wcsstr(command, L"%1");
    if (marker == NULL) return fail("the verb's command has no %1", 0);
    static wchar_t line[32768];
    int written = swprintf(line, sizeof line / sizeof line[0], L"%.*ls%ls%ls",
                           (int)(marker - command), command, argv[1], marker + 2);
    if (written < 0) return fail("the command line is too long", 0);

    STARTUPINFOW startup = {.cb = sizeof startup};
    PROCESS_INFORMATION process;
    if (!CreateProcessW(NULL, line, NULL, NULL, TRUE, 0, NULL, NULL, &startup, &process))
        return fail("CreateProcessW failed", GetLastError());
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD exit_code = 100;
    GetExitCodeProcess(process.hProcess, &exit_code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return (int)exit_code;
}
