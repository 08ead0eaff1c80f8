/* message_boxes.exe PROGRAM [ARGUMENT...]: runs the program and answers each
 * message box its process shows with OK, as a user would, printing a line
 * "TITLE: TEXT" for each (UTF-8); when the program has ended, a last line
 * "status N" with its exit status. A silent install (/qn) keeps its
 * messages to itself, and Wine's msiexec tells a failed launch condition
 * only in such a box, so this is how the install test reads what a user is
 * told. Wine shows the boxes on the X display the test runs with.
 * Exit status 100 and a message on standard error when the program cannot
 * be started or has not ended after five minutes. */
#include <windows.h>
#include <stdio.h>
#include <wchar.h>

/* MessageBox's text control, in Windows and in Wine. */
enum { message_text_id = 0xFFFF };

static int fail(const char* what, DWORD error) {
    fprintf(stderr, "message_boxes: %s (error %lu)\n", what, (unsigned long)error);
    return 100;
}

static void print_utf8(const wchar_t* text) {
    char bytes[8192];
    int length = WideCharToMultiByte(CP_UTF8, 0, text, -1, bytes, sizeof bytes, NULL, NULL);
    if (length > 0) fputs(bytes, stdout);
}

struct boxes {
    DWORD process_id;
    HWND answered[64];
    int count;
};

static BOOL CALLBACK answer_box(HWND window, LPARAM parameter) {
    struct boxes* boxes = (struct boxes*)parameter;
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    wchar_t class_name[16];
    if (owner != boxes->process_id || !GetClassNameW(window, class_name, 16) ||
        wcscmp(class_name, L"#32770") != 0 || GetDlgItem(window, message_text_id) == NULL)
        return TRUE;
    // A box stays on the list of windows until it has taken the answer in.
    for (int i = 0; i < boxes->count; ++i)
        if (boxes->answered[i] == window) return TRUE;
    if (boxes->count < 64) boxes->answered[boxes->count++] = window;

    static wchar_t title[1024], text[8192];
    GetWindowTextW(window, title, 1024);
    GetDlgItemTextW(window, message_text_id, text, 8192);
    print_utf8(title);
    fputs(": ", stdout);
    print_utf8(text);
    fputs("\n", stdout);
    fflush(stdout);
    PostMessageW(window, WM_COMMAND, IDOK, 0);
    return TRUE;
}

int wmain(int argc, wchar_t** argv) {
    if (argc < 2) {
        fprintf(stderr, "usage: message_boxes PROGRAM [ARGUMENT...]\n");
        return 100;
    }
    // The command line: each argument quoted when it holds a space.
    static wchar_t line[32768];
    size_t used = 0;
    for (int i = 1; i < argc; ++i) {
        if (wcschr(argv[i], L'"') != NULL) return fail("an argument holds a quotation mark", 0);
        const wchar_t* quote = wcschr(argv[i], L' ') != NULL ? L"\"" : L"";
        int written = swprintf(line + used, sizeof line / sizeof line[0] - used, L"%ls%ls%ls%ls",
                               i > 1 ? L" " : L"", quote, argv[i], quote);
        if (written < 0) return fail("the command line is too long", 0);
        used += (size_t)written;
    }

    STARTUPINFOW startup = {.cb = sizeof startup};
    PROCESS_INFORMATION process;
    if (!CreateProcessW(NULL, line, NULL, NULL, TRUE, 0, NULL, NULL, &startup, &process))
        return fail("CreateProcessW failed", GetLastError());
    struct boxes boxes = {.process_id = process.dwProcessId};
    DWORD waited = 0;
    while (WaitForSingleObject(process.hProcess, 100) == WAIT_TIMEOUT) {
        EnumWindows(answer_box, (LPARAM)&boxes);
        waited += 100;
        if (waited >= 300000) {
            TerminateProcess(process.hProcess, 100);
            return fail("the program has not ended after five minutes", 0);
        }
    }
    DWORD exit_code = 100;
    GetExitCodeProcess(process.hProcess, &exit_code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    printf("status %lu\n", (unsigned long)exit_code);
    return 0;
}
