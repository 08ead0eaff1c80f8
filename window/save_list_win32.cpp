/*
 * Saves the fingerprints of finished rows as a list file. The dialog path first makes sure that
 * there is something to save and that the files share a root, then offers their common folder as
 * the place to start. save_rows formats the list against the folder finally chosen, refuses it
 * when a file lies outside, and otherwise replaces the target by a rename. The outcome comes back
 * as text for the window to show.
 */
#include "save_list_win32.h"
#include "window_text_win32.h"
#include "windows_path.h"

#include <commdlg.h>

#include <string_view>

namespace {

// Copies nothing: wchar_t has 16 bits on Windows. The view is good only while `text` lives
// unchanged.
std::u16string_view utf16(const std::wstring& text) {
    return {reinterpret_cast<const char16_t*>(text.data()), text.size()};
}

std::wstring wide(std::u16string_view text) { return std::wstring(text.begin(), text.end()); }

// Keeps the closing backslash: `C:\a\b.quill` gives `C:\a\`. A name without a backslash gives an
// empty folder.
std::wstring folder_of(const std::wstring& path) {
    const std::size_t slash = path.find_last_of(L'\\');
    return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash + 1);
}

// The results point into `rows`, which must outlive them. Unfinished rows are passed on with an
// empty fingerprint instead of being dropped here.
std::vector<saved_row> rows_to_save(const std::vector<row>& rows) {
    std::vector<saved_row> out;
    for (const row& r : rows)
        out.push_back({utf16(r.path), r.state == row_state::done ? std::string_view(r.fingerprint)
                                                                 : std::string_view()});
    return out;
}

// Writes beside the list and renames over it, so that a failed write leaves
// the old list (or none) rather than half a new one.
bool write_whole_file(const std::wstring& path, const std::string& bytes, unsigned long& error) {
    const std::wstring part = path + L".part";
    // Replaces a part file left by an earlier try, and shares it with nobody while it is written.
    HANDLE file = CreateFileW(part.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        error = GetLastError();
        return false;
    }
    DWORD written = 0;
    // A write that takes fewer bytes than asked counts as failed, even when the call itself
    // succeeds.
    bool ok = bytes.empty() ||
              (WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
               written == bytes.size());
    // Flushed before the rename, so that the list's name is not given to data that has yet to
    // reach the disk.
    ok = FlushFileBuffers(file) && ok;
    error = ok ? 0 : GetLastError();
    // Must come before the move: the file was opened without sharing, so a handle still open would
    // make the rename fail.
    CloseHandle(file);
    if (ok && !MoveFileExW(part.c_str(), path.c_str(),
                           MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        error = GetLastError();
        ok = false;
    }
    // Covers a failed write and a failed rename alike, so neither leaves the part file behind on
    // purpose.
    if (!ok) DeleteFileW(part.c_str());
    return ok;
}

std::wstring left_out_note(const saved_list& list) {
    std::wstring note;
    // Each part begins with a space, as the note is joined to a sentence that has ended; a count
    // of zero adds nothing.
    const auto add = [&note](std::size_t count, const wchar_t* what) {
        if (count) note += L" " + counted(count, L"row", L"rows") + what;
    };
    add(list.without_fingerprint, L" without a fingerprint left out.");
    add(list.without_utf8, L" left out: a name with no UTF-8 form.");
    add(list.refused_name, L" left out: a name a list cannot hold (a:b).");
    return note;
}

} // namespace

save_outcome save_rows(const std::wstring& list_path, const std::vector<row>& rows) {
    save_outcome outcome;
    const std::wstring folder = folder_of(list_path);
    const std::vector<saved_row> saved = rows_to_save(rows);
    outcome.list = format_saved_list(utf16(folder), saved);
    // Comes before the check for an empty list, so one file outside the folder refuses the whole
    // save, and the message names the folder as the cause.
    if (outcome.list.outside_folder > 0) {
        outcome.why_not = L"The folder " + folder + L" does not hold " +
                          counted(outcome.list.outside_folder, L"of the files", L"of the files") +
                          L": a list names the files in its folder and below it.";
        return outcome;
    }
    if (outcome.list.written == 0) {
        outcome.why_not = L"No row has a fingerprint: there is nothing to save.";
        return outcome;
    }
    unsigned long error = 0;
    if (!write_whole_file(list_path, outcome.list.bytes, error)) {
        outcome.why_not = L"The list could not be written: " + system_message(error) + L".";
        return outcome;
    }
    outcome.saved = true;
    return outcome;
}

std::wstring save_rows_by_dialog(HWND owner, const std::vector<row>& rows) {
    std::vector<std::u16string_view> paths;
    for (const row& r : rows)
        if (r.state == row_state::done) paths.push_back(utf16(r.path));
    if (paths.empty()) return L"No row has a fingerprint yet: there is nothing to save.";
    const common_folder common = deepest_common_folder(paths);
    if (common.outcome == common_folder_outcome::two_roots) {
        MessageBoxW(owner,
                    L"The files are on more than one drive, and a list names the files of one "
                    L"folder. Select the rows of one drive and save those.",
                    L"Save list", MB_OK | MB_ICONINFORMATION);
        return L"Nothing was saved: the files are on more than one drive.";
    }
    const std::wstring folder = wide(common.folder);
    // Room for the longest path Windows takes, not just MAX_PATH. The zero fill also ends the
    // suggested name copied in below.
    std::vector<wchar_t> name(32768, L'\0');
    const std::wstring suggested = L"fingerprints.quill";
    std::copy(suggested.begin(), suggested.end(), name.begin());
    OPENFILENAMEW save{};
    save.lStructSize = sizeof save;
    save.hwndOwner = owner;
    // The filter must end in two nulls: one is written out, and the literal adds the other.
    save.lpstrFilter = L"Fingerprint lists (*.quill)\0*.quill\0";
    save.lpstrFile = name.data();
    save.nMaxFile = static_cast<DWORD>(name.size());
    save.lpstrInitialDir = folder.empty() ? nullptr : folder.c_str();
    save.lpstrDefExt = L"quill";
    save.lpstrTitle = L"Save list";
    // The overwrite question is asked here because save_rows replaces an existing file without
    // asking.
    save.Flags = OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
    if (!GetSaveFileNameW(&save)) return L"";
    const save_outcome outcome = save_rows(name.data(), rows);
    if (!outcome.saved) {
        std::wstring why = outcome.why_not;
        // The hint is added only when files lay outside the chosen folder; another folder would
        // not mend a list with nothing in it.
        if (common.outcome == common_folder_outcome::found && outcome.list.outside_folder)
            why += L" Save it in " + folder + L" or a folder above it.";
        MessageBoxW(owner, why.c_str(), L"Save list", MB_OK | MB_ICONWARNING);
        return L"Nothing was saved.";
    }
    return L"Saved " + counted(outcome.list.written, L"fingerprint", L"fingerprints") + L" in " +
           std::wstring(name.data()) + L"." + left_out_note(outcome.list);
}
