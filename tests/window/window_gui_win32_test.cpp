// quill.exe as a user meets it, driven from this process under Wine with an
// X server (label window_gui): a selection started file by file as Explorer
// starts it, Copy and Compare, lists that check themselves, Save list, and
// closing in the middle of a read. What the windows show is read from their
// list views, as a screen reader reads it.
#include "list_name.h"
#include "save_list_win32.h"
#include "support/file_holder_win32.h"
#include "support/temp_dir.h"
#include "support/vectors.h"
#include "window/window_driver_win32.h"
#include "window_text_win32.h"

#include <gtest/gtest.h>
#include <windows.h>
#include <winioctl.h>

#include <algorithm>
#include <cwctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>

using namespace testing_support;
using namespace window_driving;

namespace {

const std::string abc = chain_case_named("abc").fingerprint;

// Every process a test starts, ended when the test ends, however it ends:
// no window is left to take the next test's paths.
struct processes {
    std::vector<started> all;
    ~processes() {
        for (started& p : all)
            end_process(p);
    }
};

std::vector<DWORD> ids_of(const processes& p) {
    std::vector<DWORD> ids;
    for (const started& s : p.all)
        ids.push_back(s.id);
    return ids;
}

DWORD process_of(HWND window) {
    DWORD id = 0;
    GetWindowThreadProcessId(window, &id);
    return id;
}

const started* started_for(const processes& p, HWND window) {
    for (const started& s : p.all)
        if (s.id == process_of(window)) return &s;
    return nullptr;
}

// A display to show windows on, and no window of the program open yet (one
// would take this test's paths).
bool ready_to_start(std::string& why) {
    if (!display_ready(why)) return false;
    if (FindWindowW(list_window_class, nullptr) || FindWindowW(check_window_class, nullptr)) {
        why = "a quill.exe window is open already (left by an earlier run?): close it first";
        return false;
    }
    return true;
}

// Starts quill.exe with `paths`, as one command line.
started start_quill(processes& p, const std::vector<std::wstring>& paths) {
    p.all.push_back(start_program(quill_program(), paths));
    return p.all.back();
}

// Closes the window and waits for its process to end by itself.
void close_and_expect_exit(HWND window, const started& process) {
    close_window(window);
    DWORD code = 1;
    EXPECT_TRUE(wait_for_exit(process, exit_wait_ms, code)) << "still running after WM_CLOSE";
    EXPECT_EQ(code, 0u);
}

std::wstring windows_path(const std::filesystem::path& path) { return path.wstring(); }

std::filesystem::path build_path(const char* path) {
    std::string text = path;
    std::replace(text.begin(), text.end(), '/', '\\');
    return utf8_path(text);
}

void write_file(const std::filesystem::path& path, const bytes& content) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(content.data()),
              static_cast<std::streamsize>(content.size()));
}

bytes text_bytes(const std::string& text) { return bytes(text.begin(), text.end()); }

std::wstring upper(const std::string& ascii) {
    std::wstring out(ascii.begin(), ascii.end());
    for (wchar_t& c : out)
        c = static_cast<wchar_t>(std::towupper(c));
    return out;
}

std::string digits_of(const std::wstring& text) {
    std::string out;
    for (wchar_t c : text)
        if (c >= L'0' && c <= L'9') out += static_cast<char>(c);
    return out;
}

// A file of a test: its name (UTF-8), contents and fingerprint.
struct test_file {
    std::string name;
    bytes contents;
    std::string fingerprint;
};

test_file chain_file(const std::string& name, const std::string& case_name) {
    const chain_case c = chain_case_named(case_name);
    return {name, c.message, c.fingerprint};
}

// Polls `done` until it holds or the time-out passes.
template <typename Check> bool eventually(Check done, DWORD timeout_ms = window_wait_ms) {
    const DWORD start = GetTickCount();
    while (!done()) {
        if (GetTickCount() - start > timeout_ms) return false;
        Sleep(50);
    }
    return true;
}

// The rows of a settled window, or a failure that says what it showed.
std::vector<std::vector<std::wstring>> settled_rows(HWND window, std::size_t count, int columns) {
    std::string why;
    EXPECT_TRUE(wait_until_settled(window, count, why)) << why;
    const auto rows = read_rows(window, columns, why);
    EXPECT_EQ(rows.size(), count) << why;
    return rows;
}

} // namespace

TEST(WindowGui, TwentyFilesFromTwentyProcessesShowInOneWindow) {
    std::string why;
    ASSERT_TRUE(ready_to_start(why)) << why;
    // Names with blanks and with letters outside code page 1252, one empty
    // file, each with a chain case's contents; and one file another process
    // holds open without read sharing.
    std::vector<test_file> files;
    for (const named_file& f : read_named_files())
        files.push_back({f.name, f.contents, f.fingerprint});
    for (const char* c : {"empty", "mod251_240", "mod251_255", "mod251_256", "mod251_16383",
                          "mod251_16384", "mod251_16385", "million_a"})
        files.push_back(chain_file(std::string("chain ") + c + ".bin", c));
    files.push_back(chain_file("two  blanks  abc.txt", "abc"));
    files.push_back(chain_file("Ελληνικά και 中文.txt", "fips_448bit"));
    const std::string held_name = "held open.txt";
    ASSERT_EQ(files.size(), 19u);

    temp_dir dir;
    std::vector<std::wstring> paths;
    for (const test_file& f : files) {
        write_file(dir.path / utf8_path(f.name), f.contents);
        paths.push_back(windows_path(dir.path / utf8_path(f.name)));
    }
    const std::string held_path = dir.write(held_name, text_bytes("abc"));
    paths.push_back(wide(held_path));
    holder held = start_holder(QUILL_FILE_HOLDER, "exclusive", held_path);
    ASSERT_TRUE(held.ready) << held.why;

    // Explorer starts the verb's command once per file, nearly at once.
    processes p;
    for (const std::wstring& path : paths)
        ASSERT_EQ(start_quill(p, {path}).error, 0u);
    HWND window = wait_for_window(list_window_class, ids_of(p));
    ASSERT_TRUE(window) << no_window_help;
    const started* shown_by = started_for(p, window);
    ASSERT_TRUE(shown_by);
    // Every other process hands its path to that window and ends, all
    // within one time-out.
    const DWORD start = GetTickCount();
    for (const started& s : p.all) {
        if (s.id == shown_by->id) continue;
        const DWORD waited = GetTickCount() - start;
        DWORD code = 1;
        EXPECT_TRUE(wait_for_exit(s, waited < exit_wait_ms ? exit_wait_ms - waited : 0, code))
            << "process " << s.id << " still runs";
        EXPECT_EQ(code, 0u);
    }
    EXPECT_EQ(find_windows(list_window_class, ids_of(p)).size(), 1u);

    const auto rows = settled_rows(window, paths.size(), list_columns);
    std::set<std::string> seen;
    const std::wstring folder = windows_path(dir.path);
    for (const auto& cells : rows) {
        const std::string name = utf8(cells[name_column]);
        SCOPED_TRACE(name);
        EXPECT_TRUE(seen.insert(name).second) << "shown twice";
        EXPECT_EQ(cells[folder_column], folder);
        EXPECT_EQ(cells[compared_column], L"");
        if (name == held_name) {
            EXPECT_EQ(cells[fingerprint_column],
                      L"cannot be read: " + system_message(ERROR_SHARING_VIOLATION));
            continue;
        }
        const auto file = std::find_if(files.begin(), files.end(),
                                       [&](const test_file& f) { return f.name == name; });
        ASSERT_NE(file, files.end()) << "a row for no file given";
        EXPECT_EQ(utf8(cells[fingerprint_column]), file->fingerprint);
        EXPECT_EQ(digits_of(cells[size_column]), std::to_string(file->contents.size()));
    }
    EXPECT_EQ(seen.size(), paths.size());
    EXPECT_EQ(part_text(window, status_id), L"20 files read: 19 fingerprints, 1 cannot be read");

    close_and_expect_exit(window, *shown_by);
    stop_holder(held);
}

TEST(WindowGui, CopyPutsRowsOnTheClipboardAndACopiedFingerprintMarksTheRowsItMatches) {
    std::string why;
    ASSERT_TRUE(ready_to_start(why)) << why;
    // Two files alike, two others, and a row with no fingerprint.
    const std::vector<test_file> files = {
        chain_file("abc.txt", "abc"), chain_file("Ωμέγα abc.txt", "abc"),
        chain_file("fips 448.txt", "fips_448bit"), chain_file("empty", "empty")};
    temp_dir dir;
    std::vector<std::wstring> paths;
    for (const test_file& f : files) {
        write_file(dir.path / utf8_path(f.name), f.contents);
        paths.push_back(windows_path(dir.path / utf8_path(f.name)));
    }
    paths.push_back(windows_path(dir.path / "not there.txt"));

    processes p;
    const started quill = start_quill(p, paths);
    ASSERT_EQ(quill.error, 0u);
    HWND window = wait_for_window(list_window_class, {quill.id});
    ASSERT_TRUE(window) << no_window_help;
    const auto rows = settled_rows(window, paths.size(), list_columns);
    ASSERT_EQ(rows.size(), paths.size());
    // The rows in the order given; the Copy format of each with a
    // fingerprint.
    std::wstring expected_copy;
    for (std::size_t i = 0; i < files.size(); ++i) {
        EXPECT_EQ(utf8(rows[i][name_column]), files[i].name);
        expected_copy += wide(files[i].fingerprint + " *" + files[i].name) + L"\r\n";
    }
    EXPECT_TRUE(rows[4][fingerprint_column].starts_with(L"cannot be read: "))
        << utf8(rows[4][fingerprint_column]);

    // One row selected, then Ctrl+A: every row; Ctrl+C copies them.
    ASSERT_TRUE(select_row(window, 2)) << "the list view did not take a selection";
    ASSERT_TRUE(set_clipboard_text(L"before the copy"));
    ASSERT_TRUE(bring_to_front(window)) << "the window did not come to the front";
    ASSERT_TRUE(press_ctrl_key('A'));
    EXPECT_TRUE(eventually([&] { return selected_count(window) == 5; }))
        << selected_count(window) << " rows selected";
    ASSERT_TRUE(press_ctrl_key('C'));
    std::wstring copied;
    EXPECT_TRUE(eventually([&] { return clipboard_text(copied) && copied != L"before the copy"; }))
        << "the clipboard still holds " << utf8(copied);
    EXPECT_EQ(copied, expected_copy);
    EXPECT_EQ(part_text(window, message_id),
              L"Copied 4 fingerprints. 1 row without a fingerprint left out.");

    // A fingerprint as a user copies it from a mail (upper case, white
    // space around it), one that matches no row, and text that holds none.
    struct clipboard_case {
        std::wstring text;
        std::string fingerprint; // the one it holds, or empty
        const wchar_t* message;
    };
    const std::string unmatched = chain_case_named("mod251_111").fingerprint;
    const clipboard_case cases[] = {
        {L" \t" + upper(abc) + L"\r\n", abc, L"The fingerprint on the clipboard matches 2 rows."},
        {wide(unmatched), unmatched, L"The fingerprint on the clipboard matches no row."},
        {L"not a fingerprint", "", L""},
    };
    for (const clipboard_case& c : cases) {
        SCOPED_TRACE(utf8(c.text));
        ASSERT_TRUE(set_clipboard_text(c.text));
        EXPECT_TRUE(eventually([&] { return part_text(window, message_id) == c.message; }))
            << utf8(part_text(window, message_id));
        std::string error;
        const auto now = read_rows(window, list_columns, error);
        ASSERT_EQ(now.size(), paths.size()) << error;
        for (std::size_t i = 0; i < now.size(); ++i) {
            std::wstring expected;
            if (!c.fingerprint.empty() && i < files.size())
                expected = files[i].fingerprint == c.fingerprint ? L"matches" : L"differs";
            EXPECT_EQ(now[i][compared_column], expected) << "row " << i;
        }
    }
    close_and_expect_exit(window, quill);
}

TEST(WindowGui, AFolderSlowToGiveItsFirstFileIsCountedInTheTopLine) {
    std::string why;
    ASSERT_TRUE(ready_to_start(why)) << why;
    // The build's deep/ (make_gui_tree.cmake): the walk reaches its one file
    // only after 1000 folders, while the window brings its top line up to
    // date some times a second.
    const std::wstring deep = windows_path(build_path(QUILL_GUI_TREE) / "deep");
    processes p;
    const started quill = start_quill(p, {deep});
    ASSERT_EQ(quill.error, 0u);
    HWND window = wait_for_window(list_window_class, {quill.id});
    ASSERT_TRUE(window) << no_window_help;
    const auto rows = settled_rows(window, 1, list_columns);
    ASSERT_EQ(rows.size(), 1u);
    std::wstring name = L"deep";
    for (int i = 0; i < 1000; ++i)
        name += L"\\a";
    EXPECT_EQ(rows[0][name_column], name + L"\\deep.txt");
    EXPECT_EQ(utf8(rows[0][fingerprint_column]), abc);
    EXPECT_EQ(part_text(window, status_id), L"1 file read: 1 fingerprint");
    EXPECT_EQ(progress_of(window), progress_end);
    close_and_expect_exit(window, quill);
}

namespace {

// The check window's rows for the list at `list`, once settled, and its top
// line; the window is closed and its process must end.
struct checked {
    std::vector<std::vector<std::wstring>> rows;
    std::wstring status;
};

checked check_list(const std::wstring& list, std::size_t rows) {
    processes p;
    const started quill = start_quill(p, {list});
    EXPECT_EQ(quill.error, 0u);
    HWND window = wait_for_window(check_window_class, {quill.id});
    if (!window) {
        ADD_FAILURE() << no_window_help;
        return {};
    }
    checked c;
    c.rows = settled_rows(window, rows, check_columns);
    c.status = part_text(window, status_id);
    close_and_expect_exit(window, quill);
    return c;
}

std::string list_line(const std::string& fingerprint, const std::string& name) {
    return fingerprint + " *" + name + "\r\n";
}

void write_text(const std::filesystem::path& path, const std::string& text) {
    write_file(path, text_bytes(text));
}

} // namespace

TEST(WindowGui, AListChecksItsFilesAndRefusesNamesOutsideItsFolder) {
    std::string why;
    ASSERT_TRUE(ready_to_start(why)) << why;
    // The build's folder: outside.txt holds "abc"; list/ holds link_out, a
    // Unix symbolic link to it, which Wine follows as a link.
    const std::filesystem::path tree = build_path(QUILL_GUI_TREE);
    const std::filesystem::path folder = tree / "list";
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().filename() != "link_out") std::filesystem::remove_all(entry.path());
    std::filesystem::create_directory(folder / "sub");
    const std::vector<test_file> files = {chain_file("plain.txt", "fips_448bit"),
                                          chain_file("日本語 name.txt", "mod251_111"),
                                          chain_file("sub\\inner file.bin", "mod251_16385"),
                                          chain_file("empty", "empty"),
                                          chain_file("to be changed.txt", "mod251_127"),
                                          chain_file("to be deleted.txt", "mod251_128")};
    std::string list;
    for (const test_file& f : files) {
        write_file(folder / utf8_path(f.name), f.contents);
        list += list_line(f.fingerprint, f.name);
    }
    const std::filesystem::path list_path = folder / "check.quill";
    write_text(list_path, list);

    checked all = check_list(windows_path(list_path), files.size());
    ASSERT_EQ(all.rows.size(), files.size());
    for (std::size_t i = 0; i < files.size(); ++i) {
        EXPECT_EQ(all.rows[i][line_column], std::to_wstring(i + 1));
        EXPECT_EQ(utf8(all.rows[i][check_name_column]), files[i].name);
        EXPECT_EQ(all.rows[i][result_column], L"OK");
        EXPECT_EQ(utf8(all.rows[i][check_fingerprint_column]), files[i].fingerprint);
    }
    EXPECT_EQ(all.status, L"6 OK, 0 changed, 0 missing, 0 cannot be read");

    // One file changed, one deleted; a bad line, and a
    // name of each kind the window refuses, each naming outside.txt (or
    // trying to) with its fingerprint: were one opened, its row would say OK.
    write_file(folder / "to be changed.txt", text_bytes("changed"));
    std::filesystem::remove(folder / "to be deleted.txt");
    const std::string outside = utf8(windows_path(tree / "outside.txt"));
    const std::string rooted = outside.substr(2); // \work\...\outside.txt
    const std::string drive_relative = outside.substr(0, 2) + "outside.txt"; // Z:outside.txt
    struct refused_case {
        std::string name;
        name_refusal refusal; // none: refused as leading out of the folder
    };
    const refused_case refused[] = {
        {"..\\outside.txt", name_refusal::parent_folder},
        {"sub\\..\\..\\outside.txt", name_refusal::parent_folder},
        {rooted, name_refusal::rooted},
        {outside, name_refusal::drive},
        {drive_relative, name_refusal::drive},
        {"\\\\server\\share\\outside.txt", name_refusal::network_path},
        {"\\\\?\\" + outside, name_refusal::device_namespace},
        {"plain.txt:hidden", name_refusal::stream},
        {"...", name_refusal::dots_and_spaces},
        {"CON", name_refusal::device_name},
        {"nul.txt", name_refusal::device_name},
        {"link_out", name_refusal::none},
    };
    const std::size_t bad_line = files.size() + 1;
    list += "this line names no file\r\n";
    for (const refused_case& r : refused)
        list += list_line(abc, r.name);
    write_text(list_path, list);

    const std::size_t lines = files.size() + 1 + std::size(refused);
    checked now = check_list(windows_path(list_path), lines);
    ASSERT_EQ(now.rows.size(), lines);
    for (std::size_t i = 0; i < lines; ++i) {
        const auto& cells = now.rows[i];
        SCOPED_TRACE("line " + std::to_string(i + 1) + ": " + utf8(cells[check_name_column]));
        EXPECT_EQ(cells[line_column], std::to_wstring(i + 1));
        // Nothing outside the folder was read.
        EXPECT_NE(utf8(cells[check_fingerprint_column]), abc);
        if (i < files.size()) {
            const wchar_t* result = files[i].name == "to be changed.txt"   ? L"changed"
                                    : files[i].name == "to be deleted.txt" ? L"missing"
                                                                           : L"OK";
            EXPECT_EQ(cells[result_column], result);
        } else if (i + 1 == bad_line) {
            EXPECT_TRUE(cells[result_column].starts_with(L"bad line: "))
                << utf8(cells[result_column]);
        } else {
            const refused_case& r = refused[i - bad_line];
            EXPECT_EQ(utf8(cells[check_name_column]), r.name);
            const std::u16string reason = r.refusal == name_refusal::none
                                              ? u"leads out of the list's folder"
                                              : std::u16string(refusal_reason(r.refusal));
            EXPECT_EQ(cells[result_column],
                      L"refused: " + std::wstring(reason.begin(), reason.end()));
        }
    }
    EXPECT_EQ(now.status, L"4 OK, 1 changed, 1 missing, 0 cannot be read, 12 refused, 1 bad line");
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().filename() != "link_out") std::filesystem::remove_all(entry.path());
}

TEST(WindowGui, SaveListWritesAListThatChecksAndRefusesAFolderThatDoesNotHoldEveryRow) {
    std::string why;
    ASSERT_TRUE(ready_to_start(why)) << why;
    temp_dir dir;
    std::filesystem::create_directories(dir.path / "sub" / "deeper");
    const std::vector<test_file> files = {
        chain_file("a.txt", "abc"), chain_file("smile 😀.txt", "mod251_127"),
        chain_file("sub\\b.bin", "mod251_240"), chain_file("sub\\deeper\\ａｂｃ.txt", "empty")};
    std::vector<row> rows;
    for (const test_file& f : files) {
        write_file(dir.path / utf8_path(f.name), f.contents);
        row r;
        r.path = windows_path(dir.path / utf8_path(f.name));
        r.name = wide(f.name);
        r.state = row_state::done;
        r.fingerprint = f.fingerprint;
        rows.push_back(r);
    }
    const std::wstring list = windows_path(dir.path / "saved.quill");
    const save_outcome saved = save_rows(list, rows);
    ASSERT_TRUE(saved.saved) << utf8(saved.why_not);
    EXPECT_EQ(saved.list.written, files.size());
    const checked c = check_list(list, files.size());
    ASSERT_EQ(c.rows.size(), files.size());
    for (const auto& r : c.rows)
        EXPECT_EQ(r[result_column], L"OK") << utf8(r[check_name_column]);
    EXPECT_EQ(c.status, L"4 OK, 0 changed, 0 missing, 0 cannot be read");

    // Refused, and nothing written: a folder below the rows, a folder on
    // another drive, rows with no fingerprint.
    std::vector<row> unread = rows;
    for (row& r : unread) {
        r.state = row_state::queued;
        r.fingerprint.clear();
    }
    struct refusal_case {
        std::wstring list;
        const std::vector<row>* rows;
        std::size_t outside_folder;
    };
    const refusal_case refusals[] = {
        {windows_path(dir.path / "sub" / "saved.quill"), &rows, 2},
        {windows_path(build_path(QUILL_GUI_TREE) / "saved.quill"), &rows, files.size()},
        {windows_path(dir.path / "unread.quill"), &unread, 0},
    };
    for (const refusal_case& r : refusals) {
        SCOPED_TRACE(utf8(r.list));
        const save_outcome refused = save_rows(r.list, *r.rows);
        EXPECT_FALSE(refused.saved);
        EXPECT_FALSE(refused.why_not.empty());
        EXPECT_EQ(refused.list.outside_folder, r.outside_folder);
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(r.list)));
    }
}

TEST(WindowGui, ClosingTheWindowStopsTheReadingOfAHugeFile) {
    std::string why;
    ASSERT_TRUE(ready_to_start(why)) << why;
    temp_dir dir;
    // 1 TiB, sparse: it takes no room on the disk, and reading it takes far
    // longer than any test.
    const std::wstring huge = windows_path(dir.path / "huge.bin");
    constexpr LONGLONG huge_size = 1ll << 40;
    {
        HANDLE file = CreateFileW(huge.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                  CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(file, INVALID_HANDLE_VALUE);
        DWORD ignored = 0;
        // Wine keeps any file sparse that the Unix side does; Windows needs
        // to be told.
        DeviceIoControl(file, FSCTL_SET_SPARSE, nullptr, 0, nullptr, 0, &ignored, nullptr);
        LARGE_INTEGER end;
        end.QuadPart = huge_size;
        EXPECT_TRUE(SetFilePointerEx(file, end, nullptr, FILE_BEGIN));
        EXPECT_TRUE(SetEndOfFile(file));
        FILE_STANDARD_INFO info{};
        EXPECT_TRUE(GetFileInformationByHandleEx(file, FileStandardInfo, &info, sizeof info));
        EXPECT_EQ(info.EndOfFile.QuadPart, huge_size);
        EXPECT_LT(info.AllocationSize.QuadPart, 1ll << 20) << "the file takes room on the disk";
        CloseHandle(file);
    }
    // A check window keeps the process alive once the list window has
    // closed, so that the reading thread is seen to stop, not merely to end
    // with its process.
    const test_file kept = chain_file("kept.txt", "abc");
    write_file(dir.path / kept.name, kept.contents);
    const std::wstring list = windows_path(dir.path / "keep.quill");
    write_text(dir.path / "keep.quill", list_line(kept.fingerprint, kept.name));

    processes p;
    const started quill = start_quill(p, {huge, list});
    ASSERT_EQ(quill.error, 0u);
    HWND window = wait_for_window(list_window_class, {quill.id});
    HWND check = wait_for_window(check_window_class, {quill.id});
    ASSERT_TRUE(window && check) << no_window_help;
    std::wstring state;
    EXPECT_TRUE(eventually([&] {
        std::string error;
        const auto rows = read_rows(window, list_columns, error);
        state = rows.size() == 1 ? rows[0][fingerprint_column] : L"";
        return state.starts_with(L"reading ");
    })) << utf8(state);
    close_window(window);
    ASSERT_TRUE(state.starts_with(L"reading ")) << utf8(state);
    EXPECT_LT(std::stoi(state.substr(8)), 100) << utf8(state);

    // The reading thread lets the file go: it can be opened with no sharing
    // at all, while the process still runs.
    HANDLE alone = INVALID_HANDLE_VALUE;
    EXPECT_TRUE(eventually(
        [&] {
            alone = CreateFileW(huge.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
            return alone != INVALID_HANDLE_VALUE;
        },
        exit_wait_ms))
        << "the file is still open: " << GetLastError();
    if (alone != INVALID_HANDLE_VALUE) CloseHandle(alone);
    EXPECT_TRUE(eventually([&] { return !IsWindow(window); })) << "the list window is still open";
    EXPECT_EQ(WaitForSingleObject(quill.process, 0), static_cast<DWORD>(WAIT_TIMEOUT))
        << "the process ended with its list window";
    close_and_expect_exit(check, quill);
}
