#include "hand_off_win32.h"

namespace {

// Local\: one per logon session, so two users' windows never meet.
constexpr wchar_t mutex_name[] = L"Local\\quill.list-window";

// Marks a WM_COPYDATA as a hand-off of paths.
constexpr ULONG_PTR hand_off_kind = 0x71756C70; // "qulp"

// Long enough for a window that is busy adding a large folder's rows, which
// never holds its thread for long; a window that takes longer is taken as
// gone, and the process opens its own.
constexpr UINT answer_ms = 10000;
constexpr DWORD turn_ms = 60000;

// The paths one after another, each ended by a NUL.
std::wstring packed(const std::vector<std::wstring>& paths) {
    std::wstring out;
    for (const std::wstring& p : paths) {
        out += p;
        out += L'\0';
    }
    return out;
}

} // namespace

void enter_hand_off(hand_off& turn) {
    turn.mutex = CreateMutexW(nullptr, FALSE, mutex_name);
    if (!turn.mutex) return;
    // WAIT_ABANDONED: a process ended while holding it; the turn is ours.
    const DWORD waited = WaitForSingleObject(turn.mutex, turn_ms);
    if (waited != WAIT_OBJECT_0 && waited != WAIT_ABANDONED) {
        CloseHandle(turn.mutex);
        turn.mutex = nullptr;
    }
}

bool hand_to_open_window(const std::vector<std::wstring>& paths) {
    HWND window = FindWindowW(list_window_class, nullptr);
    if (!window) return false;
    const std::wstring data = packed(paths);
    COPYDATASTRUCT copy{};
    copy.dwData = hand_off_kind;
    copy.cbData = static_cast<DWORD>(data.size() * sizeof(wchar_t));
    copy.lpData = const_cast<wchar_t*>(data.data());
    // The window comes to the front with its new rows: this process may give
    // it the right, having been started by the user.
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    AllowSetForegroundWindow(process);
    DWORD_PTR answer = 0;
    return SendMessageTimeoutW(window, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&copy),
                               SMTO_NORMAL | SMTO_ABORTIFHUNG, answer_ms, &answer) != 0 &&
           static_cast<LRESULT>(answer) == hand_off_taken;
}

void leave_hand_off(hand_off& turn) {
    if (!turn.mutex) return;
    ReleaseMutex(turn.mutex);
    CloseHandle(turn.mutex);
    turn.mutex = nullptr;
}

bool read_hand_off(const COPYDATASTRUCT& data, std::vector<std::wstring>& paths) {
    if (data.dwData != hand_off_kind || !data.lpData || data.cbData == 0 ||
        data.cbData % sizeof(wchar_t) != 0)
        return false;
    const wchar_t* text = static_cast<const wchar_t*>(data.lpData);
    const std::size_t length = data.cbData / sizeof(wchar_t);
    if (text[length - 1] != L'\0') return false;
    std::vector<std::wstring> out;
    for (std::size_t start = 0; start < length;) {
        std::size_t end = start;
        while (text[end] != L'\0')
            ++end;
        if (end > start) out.emplace_back(text + start, end - start);
        start = end + 1;
    }
    paths = std::move(out);
    return true;
}
