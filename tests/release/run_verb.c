/* Starts the installed program as Explorer would, prints the command line it
 * started (UTF-8, one line) and exits with the started program's exit
 * status, once it has ended:
 *   run_verb.exe verb KEY PATH
 *       a command key under HKCU (Software\Classes\*\shell\quill\command,
 *       ...\Directory\..., a file type's shell\open\command): its default
 *       value with PATH in place of %1. Explorer starts a plain command verb
 *       so, once for each selected item.
 *   run_verb.exe shortcut LINK [PATH...]
 *       a shortcut (.lnk): its target and arguments, then each PATH quoted,
 *       on one command line, in the shortcut's working folder. Explorer's
 *       Send To starts a program so, with the whole selection; a Start menu
 *       entry without one.
 * The child shares this program's standard handles. (Wine's ShellExecute
 * looks verbs up in HKCR alone, which Wine does not merge with
 * HKCU\Software\Classes, and no Explorer runs under Wine: the test cannot
 * ask the shell itself.) Exit status 100 and a message on standard error
 * when the command cannot be read or started. */
#define COBJMACROS
#include <windows.h>
#include <shlobj.h>
#include <stdio.h>
#include <wchar.h>

static int fail(const char* what, DWORD error) {
    fprintf(stderr, "run_verb: %s (error %lu)\n", what, (unsigned long)error);
    return 100;
}

/* A command line is at most this long, the terminating NUL included. */
enum { line_size = 32768 };
static wchar_t line[line_size];
static size_t used;

static int append(const wchar_t* text) {
    size_t length = wcslen(text);
    if (used + length >= line_size) return 0;
    wmemcpy(line + used, text, length + 1);
    used += length;
    return 1;
}

static int verb_line(const wchar_t* key, const wchar_t* path) {
    static wchar_t command[line_size];
    DWORD size = sizeof command;
    LSTATUS status =
        RegGetValueW(HKEY_CURRENT_USER, key, NULL, RRF_RT_REG_SZ, NULL, command, &size);
    if (status != ERROR_SUCCESS) return fail("no command under that key", (DWORD)status);
    wchar_t* marker = wcsstr(command, L"%1");
    if (marker == NULL) return fail("the command has no %1", 0);
    *marker = L'\0';
    if (!append(command) || !append(path) || !append(marker + 2))
        return fail("the command line is too long", 0);
    return 0;
}

static wchar_t folder[MAX_PATH];

static int shortcut_line(const wchar_t* link, wchar_t** paths, int count) {
    HRESULT result = CoInitializeEx(NULL, COINIT_APARTMENTTHREADED);
    if (FAILED(result)) return fail("CoInitializeEx failed", (DWORD)result);
    IShellLinkW* shortcut = NULL;
    IPersistFile* file = NULL;
    static wchar_t target[MAX_PATH], arguments[line_size];
    result = CoCreateInstance(&CLSID_ShellLink, NULL, CLSCTX_INPROC_SERVER, &IID_IShellLinkW,
                              (void**)&shortcut);
    if (SUCCEEDED(result))
        result = IShellLinkW_QueryInterface(shortcut, &IID_IPersistFile, (void**)&file);
    if (SUCCEEDED(result)) result = IPersistFile_Load(file, link, STGM_READ);
    if (SUCCEEDED(result))
        result = IShellLinkW_GetPath(shortcut, target, MAX_PATH, NULL, SLGP_RAWPATH);
    if (SUCCEEDED(result)) result = IShellLinkW_GetArguments(shortcut, arguments, line_size);
    if (SUCCEEDED(result)) result = IShellLinkW_GetWorkingDirectory(shortcut, folder, MAX_PATH);
    if (file != NULL) IPersistFile_Release(file);
    if (shortcut != NULL) IShellLinkW_Release(shortcut);
    CoUninitialize();
    if (FAILED(result) || target[0] == L'\0')
        return fail("the shortcut cannot be read", (DWORD)result);

    int fits = append(L"\"") && append(target) && append(L"\"");
    if (fits && arguments[0] != L'\0') fits = append(L" ") && append(arguments);
    for (int i = 0; fits && i < count; ++i)
        fits = append(L" \"") && append(paths[i]) && append(L"\"");
    return fits ? 0 : fail("the command line is too long", 0);
}

static void print_utf8(const wchar_t* text) {
    static char bytes[4 * line_size];
    if (WideCharToMultiByte(CP_UTF8, 0, text, -1, bytes, sizeof bytes, NULL, NULL) > 0)
        fputs(bytes, stdout);
    fputs("\n", stdout);
    fflush(stdout);
}

int wmain(int argc, wchar_t** argv) {
    int status;
    if (argc == 4 && wcscmp(argv[1], L"verb") == 0)
        status = verb_line(argv[2], argv[3]);
    else if (argc >= 3 && wcscmp(argv[1], L"shortcut") == 0)
        status = shortcut_line(argv[2], argv + 3, argc - 3);
    else {
        fprintf(stderr, "usage: run_verb verb KEY PATH | run_verb shortcut LINK [PATH...]\n");
        return 100;
    }
    if (status != 0) return status;
    print_utf8(line);

    STARTUPINFOW startup = {.cb = sizeof startup};
    PROCESS_INFORMATION process;
    if (!CreateProcessW(NULL, line, NULL, NULL, TRUE, 0, NULL, folder[0] != L'\0' ? folder : NULL,
                        &startup, &process))
        return fail("CreateProcessW failed", GetLastError());
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD exit_code = 100;
    GetExitCodeProcess(process.hProcess, &exit_code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return (int)exit_code;
}
