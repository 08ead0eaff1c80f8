#include "support/run_program.h"

#include <windows.h>

namespace tool_testing {

namespace {

constexpr DWORD deadline_ms = 20000;

// An inheritable handle, closed when the helper goes out of scope.
struct owned_handle {
    HANDLE handle = INVALID_HANDLE_VALUE;
    owned_handle() = default;
    explicit owned_handle(HANDLE h) : handle(h) {}
    ~owned_handle() {
        if (handle != INVALID_HANDLE_VALUE && handle != nullptr) CloseHandle(handle);
    }
    owned_handle(const owned_handle&) = delete;
    owned_handle& operator=(const owned_handle&) = delete;
    void close() {
        if (handle != INVALID_HANDLE_VALUE && handle != nullptr) CloseHandle(handle);
        handle = INVALID_HANDLE_VALUE;
    }
};

SECURITY_ATTRIBUTES inheritable() {
    return SECURITY_ATTRIBUTES{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
}

std::string read_all(HANDLE pipe) {
    std::string out;
    char buffer[512];
    DWORD got = 0;
    while (ReadFile(pipe, buffer, sizeof buffer, &got, nullptr) && got > 0)
        out.append(buffer, got);
    return out;
}

// Narrow text in `code_page` as UTF-16.
std::wstring widened(const std::string& text, UINT code_page) {
    if (text.empty()) return {};
    const int size = static_cast<int>(text.size());
    std::wstring out(
        static_cast<std::size_t>(MultiByteToWideChar(code_page, 0, text.data(), size, nullptr, 0)),
        L'\0');
    MultiByteToWideChar(code_page, 0, text.data(), size, out.data(), static_cast<int>(out.size()));
    return out;
}

// `tail` is the text after the program's name, as UTF-16.
tool_run run(const std::wstring& tail, const std::string& output_file) {
    SECURITY_ATTRIBUTES sa = inheritable();
    owned_handle out_read, out_write, err_read, err_write;
    if (!CreatePipe(&err_read.handle, &err_write.handle, &sa, 0)) return {};
    SetHandleInformation(err_read.handle, HANDLE_FLAG_INHERIT, 0);
    if (output_file.empty()) {
        if (!CreatePipe(&out_read.handle, &out_write.handle, &sa, 0)) return {};
        SetHandleInformation(out_read.handle, HANDLE_FLAG_INHERIT, 0);
    } else {
        out_write.handle = CreateFileA(output_file.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &sa,
                                       CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    }
    owned_handle null_input(CreateFileA("NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                        &sa, OPEN_EXISTING, 0, nullptr));
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = null_input.handle;
    startup.hStdOutput = out_write.handle;
    startup.hStdError = err_write.handle;
    const std::wstring program = widened(tool_path(), CP_ACP);
    std::wstring command_line = L"\"" + program + L"\" " + tail;
    PROCESS_INFORMATION process{};
    // No console: the key wait ends at once.
    if (!CreateProcessW(program.c_str(), command_line.data(), nullptr, nullptr, TRUE,
                        DETACHED_PROCESS, nullptr, nullptr, &startup, &process))
        return {};
    owned_handle process_handle(process.hProcess), thread_handle(process.hThread);
    out_write.close();
    err_write.close();
    tool_run result;
    result.finished = WaitForSingleObject(process.hProcess, deadline_ms) == WAIT_OBJECT_0;
    if (!result.finished) TerminateProcess(process.hProcess, 255);
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD status = 0;
    GetExitCodeProcess(process.hProcess, &status);
    result.status = static_cast<int>(status);
    if (output_file.empty()) result.output = read_all(out_read.handle);
    result.errors = read_all(err_read.handle);
    return result;
}

// The arguments quoted for the tool's splitting, blank-separated.
std::string command_line_tail(const std::vector<std::string>& arguments) {
    std::string tail;
    for (const std::string& a : arguments) {
        if (!tail.empty()) tail += ' ';
        tail += quote_argument(a);
    }
    return tail;
}

} // namespace

std::string windows_path(std::string path) {
    for (char& c : path)
        if (c == '/') c = '\\';
    return path;
}

std::string line_end() { return "\r\n"; }

std::string tool_path() { return windows_path(program_from_environment()); }

tool_run run_tool(const std::vector<std::string>& arguments, const std::string& output_file) {
    // What CreateProcessA does with a narrow command line.
    return run(widened(command_line_tail(arguments), CP_ACP), output_file);
}

tool_run run_tool_unicode(const std::vector<std::string>& arguments) {
    return run(widened(command_line_tail(arguments), CP_UTF8), {});
}

tool_run run_tool_command_line(const std::string& tail) { return run(widened(tail, CP_ACP), {}); }

} // namespace tool_testing
