// One list window for a selection. Explorer starts a plain verb's command
// once per selected file, nearly at once: the first process opens the list
// window, and each later one hands its paths to that window and ends once
// the window has taken them. A process that finds no window, or none that
// answers, opens its own, so no path is lost.
//
// A named mutex makes "find a window or open one" one step: a process holds
// it from the look until its paths are taken or its own window exists, so a
// process started a moment later finds that window.
#ifndef QUILL_WINDOW_HAND_OFF_WIN32_H
#define QUILL_WINDOW_HAND_OFF_WIN32_H

#include <windows.h>

#include <string>
#include <vector>

// The list window's class: the window a hand-off looks for. Check windows
// have a class of their own and never take paths.
inline constexpr wchar_t list_window_class[] = L"quill.list";

// What a list window answers to a hand-off it has taken.
inline constexpr LRESULT hand_off_taken = 0x71756C31; // "qul1"

struct hand_off {
    HANDLE mutex = nullptr;
};

// Waits for the hand-off's turn. Should the wait fail (the mutex cannot be
// made), the process goes on without it: at worst a second window opens.
void enter_hand_off(hand_off& turn);

// Hands `paths` (full paths) to an open list window; true once one has taken
// them.
bool hand_to_open_window(const std::vector<std::wstring>& paths);

void leave_hand_off(hand_off& turn);

// In a list window, for WM_COPYDATA: the paths of a hand-off, or false when
// the message is not one (a window of another program may send anything).
bool read_hand_off(const COPYDATASTRUCT& data, std::vector<std::wstring>& paths);

#endif
