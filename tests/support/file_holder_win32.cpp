#include "support/file_holder_win32.h"

#include <cstring>

namespace testing_support {

holder start_holder(const std::string& program, const char* mode, const std::string& path) {
    holder h;
    SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
    HANDLE in_read, in_write, out_read, out_write;
    if (!CreatePipe(&in_read, &in_write, &inherit, 0)) return h;
    if (!CreatePipe(&out_read, &out_write, &inherit, 0)) return h;
    SetHandleInformation(in_write, HANDLE_FLAG_INHERIT, 0);
    SetHandleInformation(out_read, HANDLE_FLAG_INHERIT, 0);

    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = in_read;
    startup.hStdOutput = out_write;
    startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    std::string command = "\"" + program + "\" " + mode + " \"" + path + "\"";
    if (CreateProcessA(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                       &startup, &h.process)) {
        // The holder answers once the file is open; it exits early if the
        // open fails, which ends the pipe.
        char buf[8] = {};
        DWORD got = 0;
        h.ready = ReadFile(out_read, buf, 5, &got, nullptr) && got == 5 &&
                  std::memcmp(buf, "ready", 5) == 0;
        DWORD code = 0;
        if (!h.ready && WaitForSingleObject(h.process.hProcess, 5000) == WAIT_OBJECT_0 &&
            GetExitCodeProcess(h.process.hProcess, &code))
            h.why = "holder exited with " + std::to_string(code);
    } else {
        h.why = "CreateProcess failed: " + std::to_string(GetLastError()) + " for " + command;
    }
    CloseHandle(in_read);
    CloseHandle(out_write);
    CloseHandle(out_read);
    h.to_stdin = in_write;
    return h;
}

void stop_holder(holder& h) {
    if (h.to_stdin) CloseHandle(h.to_stdin);
    h.to_stdin = nullptr;
    if (h.process.hProcess) {
        WaitForSingleObject(h.process.hProcess, 10000);
        CloseHandle(h.process.hProcess);
        CloseHandle(h.process.hThread);
        h.process = {};
    }
}

} // namespace testing_support
