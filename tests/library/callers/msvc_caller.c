/* A Microsoft-ABI caller of quillcore: compiled by clang for the MSVC target
 * and linked by lld-link against quillcore.lib, with no C runtime (none is
 * installed here): its own entry point, and kernel32 through an import
 * library made from kernel32.def.
 *
 *     msvc_caller <path> <hex bytes>
 *
 * prints three lines, each ending in "\n": "1 <text>" or "0 <text>" for
 * get_hash(path) (whether it returned non-zero, then the text), the same
 * for get_hash_w(path), and "<first> <second>" for get_id over the decoded
 * bytes (at most 1000). The command line is read as UTF-16: get_hash_w gets
 * the path as it is, get_hash its form in the ANSI code page, as a caller
 * that passes narrow text makes it. Arguments are separated by blanks;
 * double quotes group. Exit status 0, or 2 for a malformed command line. */
#include "quillcore.h"

#define QUILL_WINAPI __stdcall
__declspec(dllimport) void* QUILL_WINAPI GetStdHandle(unsigned long which);
__declspec(dllimport) int QUILL_WINAPI WriteFile(void* file, const void* data, unsigned long length,
                                                 unsigned long* written, void* overlapped);
__declspec(dllimport) wchar_t* QUILL_WINAPI GetCommandLineW(void);
__declspec(dllimport) int QUILL_WINAPI
    WideCharToMultiByte(unsigned int code_page, unsigned long flags, const wchar_t* wide,
                        int wide_length, char* narrow, int narrow_length, const char* default_char,
                        int* used_default);
__declspec(dllimport) void QUILL_WINAPI ExitProcess(unsigned int status);

enum { std_output_handle = -11, ansi_code_page = 0, max_path = 1024, max_bytes = 1000 };

static unsigned long length_of(const char* s) {
    unsigned long n = 0;
    while (s[n] != '\0')
        ++n;
    return n;
}

static void print(const char* s) {
    unsigned long written;
    WriteFile(GetStdHandle((unsigned long)std_output_handle), s, length_of(s), &written, 0);
}

/* Copies the next argument from `p` into `out` (NUL-terminated; 0 when it
 * does not fit or there is none) and returns where scanning stopped. */
static const wchar_t* next_argument(const wchar_t* p, wchar_t* out, unsigned long size, int* ok) {
    unsigned long n = 0;
    int quoted = 0;
    while (*p == ' ' || *p == '\t')
        ++p;
    *ok = *p != '\0';
    while (*p != '\0' && (quoted || (*p != ' ' && *p != '\t'))) {
        if (*p == '"')
            quoted = !quoted;
        else if (n + 1 < size)
            out[n++] = *p;
        else
            *ok = 0;
        ++p;
    }
    out[n] = '\0';
    return p;
}

static int nibble(wchar_t c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

/* Decodes lower-case hex into `out`; returns the byte count, or -1. */
static long decode_hex(const wchar_t* hex, unsigned char* out, unsigned long size) {
    unsigned long n = 0;
    while (hex[0] != '\0') {
        int high = nibble(hex[0]), low = hex[1] != '\0' ? nibble(hex[1]) : -1;
        if (high < 0 || low < 0 || n == size) return -1;
        out[n++] = (unsigned char)(high * 16 + low);
        hex += 2;
    }
    return (long)n;
}

/* Prints one get_hash line: whether it returned non-zero, then the text. */
static void print_hash_line(int32_t result, const char* text) {
    print(result != 0 ? "1 " : "0 ");
    print(text);
    print("\n");
}

void quill_start(void) {
    static wchar_t program[max_path], path[max_path], hex[2 * max_bytes + 1];
    static char narrow_path[4 * max_path];
    static unsigned char data[max_bytes];
    static char text[129], first[37], second[37];
    int ok_program, ok_path, ok_hex;
    const wchar_t* p = GetCommandLineW();
    long length;

    p = next_argument(p, program, max_path, &ok_program);
    p = next_argument(p, path, max_path, &ok_path);
    /* A missing or empty ("") hex argument is the empty message. */
    next_argument(p, hex, 2 * max_bytes + 1, &ok_hex);
    length = decode_hex(hex, data, sizeof data);
    if (!ok_program || !ok_path || length < 0 ||
        WideCharToMultiByte(ansi_code_page, 0, path, -1, narrow_path, sizeof narrow_path, 0, 0) ==
            0)
        ExitProcess(2);

    print_hash_line(get_hash(narrow_path, text), text);
    print_hash_line(get_hash_w(path, text), text);
    get_id(data, (uint32_t)length, first, second);
    print(first);
    print(" ");
    print(second);
    print("\n");
    ExitProcess(0);
}
