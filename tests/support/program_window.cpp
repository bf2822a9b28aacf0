#include "program_window.h"

#include "test_support.h"

#include "misc/win32_util.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <map>

namespace testing_support {

namespace {

struct window_of_process {
    DWORD process;
    const char* class_name;
    bool visible;
    HWND found;
};

BOOL CALLBACK find_window_of(HWND window, LPARAM param)
{
    auto* search = reinterpret_cast<window_of_process*>(param);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    char name[64] = {};
    GetClassNameA(window, name, sizeof name);
    if (process == search->process && std::string(name) == search->class_name &&
        (!search->visible || IsWindowVisible(window))) {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

struct child_search {
    const char* class_name;
    HWND found;
};

BOOL CALLBACK find_child(HWND window, LPARAM param)
{
    auto* search = reinterpret_cast<child_search*>(param);
    char name[64] = {};
    GetClassNameA(window, name, sizeof name);
    if (std::string(name) != search->class_name)
        return TRUE;
    search->found = window;
    return FALSE;
}

} // namespace

HWND child_of_class(HWND frame, const char* class_name)
{
    child_search search = {class_name, nullptr};
    EnumChildWindows(frame, find_child, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

HWND view_in(HWND frame)
{
    return child_of_class(frame, "dovra#Control");
}

std::vector<DWORD> screen_pixels(HWND window)
{
    RECT client;
    POINT origin = {0, 0};
    if (!GetClientRect(window, &client) || !ClientToScreen(window, &origin) || client.right <= 0 ||
        client.bottom <= 0)
        return {};
    const int width = client.right, height = client.bottom;
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height; // top row first
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    std::vector<DWORD> pixels;
    if (bitmap && bits) {
        HGDIOBJ old = SelectObject(memory, bitmap);
        BitBlt(memory, 0, 0, width, height, screen, origin.x, origin.y, SRCCOPY);
        GdiFlush();
        const DWORD* p = static_cast<const DWORD*>(bits);
        pixels.assign(p, p + static_cast<size_t>(width) * height);
        SelectObject(memory, old);
        DeleteObject(bitmap);
    }
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    GUITHREADINFO thread = {};
    thread.cbSize = sizeof thread;
    if (!pixels.empty() && GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &thread) &&
        thread.hwndCaret == window) {
        const RECT& c = thread.rcCaret;
        for (int y = std::max(0L, c.top); y < std::min<LONG>(height, c.bottom); ++y)
            for (int x = std::max(0L, c.left); x < std::min<LONG>(width, c.right); ++x)
                pixels[static_cast<size_t>(y) * width + x] = 0;
    }
    return pixels;
}

bool wait_screen_change(HWND window, const std::vector<DWORD>& before)
{
    return wait_condition([&] { return screen_pixels(window) != before; });
}

std::vector<DWORD> settled_pixels(HWND window)
{
    // A program on a busy machine can pause between the paints of one change for
    // more than a moment: idle is the same pixels for a whole second.
    std::vector<DWORD> last = screen_pixels(window);
    DWORD same_since = GetTickCount();
    wait_condition(
        [&] {
            std::vector<DWORD> now = screen_pixels(window);
            if (now != last) {
                last = std::move(now);
                same_since = GetTickCount();
                return false;
            }
            return GetTickCount() - same_since >= 1000;
        },
        wait_limit_ms, 100);
    return last;
}

std::vector<DWORD> repainted_pixels(HWND window)
{
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    return settled_pixels(window);
}

namespace {

// Where two captures of the window differ: how many pixels, in which box.
std::string difference(HWND window, const std::vector<DWORD>& a, const std::vector<DWORD>& b)
{
    RECT client = {};
    GetClientRect(window, &client);
    const size_t width = client.right > 0 ? static_cast<size_t>(client.right) : 1;
    if (a.size() != b.size())
        return "the window changed its size";
    size_t count = 0, left = width, right = 0, top = a.size(), bottom = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i] == b[i])
            continue;
        ++count;
        left = std::min(left, i % width);
        right = std::max(right, i % width);
        top = std::min(top, i / width);
        bottom = std::max(bottom, i / width);
    }
    return std::to_string(count) + " pixels differ in x " + std::to_string(left) + ".." + std::to_string(right) +
           ", y " + std::to_string(top) + ".." + std::to_string(bottom);
}

// What the screen capture of a view depends on, for a failed check: whether its
// program has painted all of the view yet, whether the view has the focus (its
// caret and cursor colours), and which windows lie over it on the screen.
std::string view_state(HWND view)
{
    RECT update = {};
    std::string state = GetUpdateRect(view, &update, FALSE)
                            ? "the program has yet to paint x " + std::to_string(update.left) + ".." +
                                  std::to_string(update.right - 1) + ", y " + std::to_string(update.top) + ".." +
                                  std::to_string(update.bottom - 1) + " of the view"
                            : "the program has painted all of the view";
    GUITHREADINFO thread = {};
    thread.cbSize = sizeof thread;
    if (GetGUIThreadInfo(GetWindowThreadProcessId(view, nullptr), &thread) && thread.hwndFocus == view)
        state += "; the view has the focus";
    RECT on_screen = {};
    GetWindowRect(view, &on_screen);
    const HWND top = GetAncestor(view, GA_ROOT);
    for (HWND w = GetTopWindow(nullptr); w && w != top; w = GetWindow(w, GW_HWNDNEXT)) {
        RECT r = {}, common = {};
        if (!IsWindowVisible(w) || !GetWindowRect(w, &r) || !IntersectRect(&common, &r, &on_screen))
            continue;
        char name[64] = {};
        GetClassNameA(w, name, sizeof name);
        DWORD process = 0;
        GetWindowThreadProcessId(w, &process);
        state += "; above it: a window of class " + std::string(name) + " of process " + std::to_string(process);
    }
    return state;
}

} // namespace

void hold_still_for_capture(HWND frame, HWND focus)
{
    SetWindowPos(frame, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    PostMessageA(focus, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(4, 4));
    PostMessageA(focus, WM_LBUTTONUP, 0, MAKELPARAM(4, 4));
}

void expect_view_follows(HWND view, const std::function<void()>& act, const std::string& what)
{
    const std::vector<DWORD> before = settled_pixels(view);
    ASSERT_FALSE(before.empty()) << what;
    act();
    EXPECT_TRUE(wait_screen_change(view, before))
        << what << ": the view still shows the old bytes (" << view_state(view) << ")";
    const std::vector<DWORD> shown = settled_pixels(view);
    const std::vector<DWORD> repainted = repainted_pixels(view);
    EXPECT_TRUE(shown == repainted) << what << ": the view shows something else than a repaint: "
                                    << difference(view, shown, repainted) << " (" << view_state(view) << ")";
}

void type_into(HWND window, const std::string& text)
{
    for (char c : text)
        PostMessageA(window, WM_CHAR, static_cast<unsigned char>(c), 1);
}

void paste_into(HWND terminal, const std::string& text)
{
    const WPARAM paste = 43003;
    ASSERT_TRUE(tarno::misc::clipboard_set_text(nullptr, text.c_str()));
    DWORD_PTR result = 0;
    EXPECT_NE(SendMessageTimeoutA(terminal, WM_COMMAND, paste, 0, SMTO_NORMAL, wait_limit_ms, &result), 0);
}

HWND find_window(DWORD process, const char* class_name, bool visible)
{
    window_of_process search = {process, class_name, visible, nullptr};
    EnumWindows(find_window_of, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

HWND wait_window(DWORD process, const char* class_name, bool visible)
{
    // The first look comes a moment after the call, as callers expect: a window that
    // is about to go (the dialog a press just closed) is not taken for the next one.
    HWND found = nullptr;
    Sleep(50);
    wait_condition([&] { return (found = find_window(process, class_name, visible)) != nullptr; });
    return found;
}

HWND start_program_frame(const char* program, const std::string& arguments, PROCESS_INFORMATION& process)
{
    std::string command = "\"" + program_folder() + "\\" + program + "\"" + arguments;
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    if (!CreateProcessA(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
        return nullptr;
    return wait_window(process.dwProcessId, "dovra#MainFrame", false);
}

namespace {

// Waits until the frame's title names the file and its view is there.
HWND wait_file_open(HWND frame, const std::string& file)
{
    const bool open = frame && wait_condition([&] {
        char title[MAX_PATH + 32] = {};
        GetWindowTextA(frame, title, sizeof title);
        return std::string(title).find(file) != std::string::npos && view_in(frame);
    });
    return open ? frame : nullptr;
}

} // namespace

HWND start_program_on(const char* program, const std::string& arguments, const std::string& file,
                      PROCESS_INFORMATION& process)
{
    return wait_file_open(start_program_frame(program, arguments + " \"" + file + "\"", process), file);
}

HWND start_program_editing(const char* program, const std::string& arguments, const std::string& file,
                           PROCESS_INFORMATION& process)
{
    HWND frame = start_program_frame(program, arguments + " \"" + file + "\"", process);
    HWND question = frame ? wait_dialog(process.dwProcessId) : nullptr;
    if (!question)
        return nullptr;
    press_in(question, IDNO);
    return wait_file_open(frame, file);
}

HWND start_program_on_letters(const char* program, const std::string& arguments, const std::string& file,
                              PROCESS_INFORMATION& process)
{
    std::string bytes;
    for (int i = 0; i < 0x400; ++i)
        bytes.push_back(static_cast<char>('A' + i % 26));
    write_file(file, bytes);
    return start_program_editing(program, arguments, file, process);
}

std::string ten_slots(const std::string& script)
{
    std::string slots;
    for (int n = 0; n < 10; ++n)
        slots += (n ? "," : "") + script + ";;No";
    return slots;
}

ULONGLONG last_written(const std::string& file)
{
    WIN32_FILE_ATTRIBUTE_DATA data = {};
    if (!GetFileAttributesExA(file.c_str(), GetFileExInfoStandard, &data))
        return 0;
    return (static_cast<ULONGLONG>(data.ftLastWriteTime.dwHighDateTime) << 32) | data.ftLastWriteTime.dwLowDateTime;
}

std::string saved_through(HWND frame, const std::string& file, unsigned long limit_ms)
{
    const ULONGLONG before = last_written(file);
    PostMessageA(frame, WM_COMMAND, 57603 /* save */, 0);
    if (!wait_condition([&] { return last_written(file) != before; }, limit_ms))
        return "";
    return read_file(file);
}

void close_program(HWND frame, PROCESS_INFORMATION& process)
{
    PostMessageA(frame, WM_CLOSE, 0, 0);
    EXPECT_EQ(WaitForSingleObject(process.hProcess, wait_limit_ms), WAIT_OBJECT_0);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
}

DWORD close_program_discarding(HWND frame, PROCESS_INFORMATION& process)
{
    DWORD id = process.dwProcessId;
    PostMessageA(frame, WM_CLOSE, 0, 0);
    // The question, or the end when there was nothing to ask about.
    HWND question = nullptr;
    wait_condition([&] {
        return (question = find_window(id, "#32770", true)) != nullptr ||
               WaitForSingleObject(process.hProcess, 0) == WAIT_OBJECT_0;
    });
    if (question)
        press_in(question, IDNO);
    EXPECT_EQ(WaitForSingleObject(process.hProcess, wait_limit_ms), WAIT_OBJECT_0);
    DWORD code = STILL_ACTIVE;
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return code;
}

HWND wait_dialog(DWORD process)
{
    return wait_window(process, "#32770", true);
}

bool wait_closed(HWND dialog)
{
    return wait_condition([&] { return !IsWindow(dialog) || !IsWindowVisible(dialog); });
}

std::string text_of(HWND dialog, int id)
{
    char text[8192] = {};
    GetDlgItemTextA(dialog, id, text, sizeof text);
    return text;
}

namespace {

// Posts a select command and a copy command to the window and answers the text the
// copy put on the clipboard: both come after everything posted to the window's
// thread before. Empty when no copy came within wait_limit_ms.
std::string posted_copy(HWND window, WPARAM select, WPARAM copy)
{
    // The system's clipboard manager opens the clipboard after every copy for a moment.
    if (!wait_condition([] { return OpenClipboard(nullptr) != FALSE; }, wait_limit_ms, 25))
        return "";
    EmptyClipboard();
    CloseClipboard();
    const DWORD emptied = GetClipboardSequenceNumber();
    PostMessageA(window, WM_COMMAND, select, 0);
    PostMessageA(window, WM_COMMAND, copy, 0);
    // The clipboard is opened only once it changed: opened to look meanwhile, it
    // would be busy just when the program copies.
    std::string text;
    wait_condition([&] { return GetClipboardSequenceNumber() != emptied && !(text = clipboard_text()).empty(); },
                   wait_limit_ms, 25);
    return text;
}

} // namespace

std::string terminal_text(HWND dialog, int id)
{
    HWND terminal = GetDlgItem(dialog, id);
    return terminal ? terminal_text(terminal) : "<no terminal>";
}

std::string terminal_text(HWND terminal)
{
    const WPARAM select_all = 43004, copy = 43002;
    // The system's clipboard manager opens the clipboard for a moment after every
    // change: both openings here wait for it.
    if (!wait_condition([] { return OpenClipboard(nullptr) != FALSE; }, wait_limit_ms, 10))
        return "<no clipboard>";
    EmptyClipboard();
    CloseClipboard();
    SendMessageA(terminal, WM_COMMAND, select_all, 0);
    SendMessageA(terminal, WM_COMMAND, copy, 0);
    std::string text;
    if (!clipboard_text_once_free(text))
        return "<no clipboard>";
    return text;
}

std::string terminal_text_after_posted(HWND terminal)
{
    const WPARAM select_all = 43004, copy = 43002;
    return posted_copy(terminal, select_all, copy);
}

bool wait_console_prompt(HWND console)
{
    return wait_condition(
        [&] {
            std::string text = terminal_text(console);
            while (!text.empty() && (text.back() == ' ' || text.back() == '\r' || text.back() == '\n'))
                text.pop_back();
            const size_t line = text.find_last_of('\n');
            return text.compare(line == std::string::npos ? 0 : line + 1, std::string::npos, ">") == 0;
        },
        wait_limit_ms, 100);
}

void press_in(HWND dialog, int id)
{
    PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

std::string compare_message(HWND frame, const PROCESS_INFORMATION& process)
{
    PostMessageA(frame, WM_COMMAND, 32795, 0);
    HWND box = wait_dialog(process.dwProcessId);
    if (!box)
        return "(no message)";
    std::string text = text_of(box, 0xFFFF);
    press_in(box, IDOK);
    wait_closed(box);
    return text;
}

std::string compare_figures(int runs, int bytes)
{
    // 不一致ブロック %d 個 ( %d バイト) をハイライト表示しました
    const char* format = "\x95\x73\x88\xEA\x92\x76\x83\x75\x83\x8D\x83\x62\x83\x4E %d \x8C\xC2 ( %d \x83\x6F\x83\x43"
                         "\x83\x67) \x82\xF0\x83\x6E\x83\x43\x83\x89\x83\x43\x83\x67\x95\x5C\x8E\xA6\x82\xB5\x82\xDC"
                         "\x82\xB5\x82\xBD";
    char text[256];
    std::snprintf(text, sizeof text, format, runs, bytes);
    return text;
}

unsigned top_row_address(HWND frame)
{
    const WPARAM select_frame = 1972, copy_with_addresses = 1973;
    HWND view = view_in(frame);
    if (!view)
        return ~0u;
    const std::string text = posted_copy(view, select_frame, copy_with_addresses);
    // A header line (column labels after blanks), then one line per row, each
    // starting with the row's address.
    size_t line = 0;
    while (line < text.size()) {
        size_t end = text.find('\n', line);
        std::string row = text.substr(line, end == std::string::npos ? std::string::npos : end - line);
        unsigned address = 0;
        char rest = 0;
        if (std::isxdigit(static_cast<unsigned char>(row[0])) &&
            std::sscanf(row.c_str(), "%x%c", &address, &rest) == 2 && rest == ' ')
            return address;
        if (end == std::string::npos)
            break;
        line = end + 1;
    }
    return ~0u;
}

void press_key_in_view(HWND frame, UINT key)
{
    HWND view = view_in(frame);
    PostMessageA(view, WM_KEYDOWN, key, 1);
    PostMessageA(view, WM_KEYUP, key, 0xC0000001);
}

void expect_compared_programs_scroll_together(const char* first, const char* second)
{
    temp_dir dir;
    const std::string ini = dir.file("settings.ini"), a = dir.file("a.bin"), b = dir.file("b.bin");
    std::string bytes(0x40000, '\0');
    write_file(a, bytes);
    bytes[0x20000] = 1;
    write_file(b, bytes);
    PROCESS_INFORMATION pa = {}, pb = {};
    HWND fa = start_program_on(first, " -ini \"" + ini + "\" -read", a, pa);
    HWND fb = start_program_on(second, " -ini \"" + ini + "\" -read", b, pb);
    ASSERT_TRUE(fa && fb);
    EXPECT_EQ(compare_message(fa, pa), compare_figures(1, 1));

    // The result put the first one's cursor on the difference: the second shows it too.
    // Reading a top row moves nothing, so each one is read after what it follows.
    const unsigned at_difference = top_row_address(fa);
    EXPECT_NE(at_difference, 0u);
    EXPECT_NE(at_difference, ~0u);
    EXPECT_EQ(top_row_address(fb), at_difference);

    struct move {
        HWND mover, follower;
        UINT key;
    } moves[] = {{fb, fa, VK_NEXT}, {fa, fb, VK_NEXT}, {fb, fa, VK_PRIOR}};
    unsigned top = at_difference;
    for (const move& m : moves) {
        press_key_in_view(m.mover, m.key);
        const unsigned moved = top_row_address(m.mover);
        EXPECT_NE(moved, top);
        EXPECT_EQ(top_row_address(m.follower), moved);
        top = moved;
    }

    // Escape unlinks both: each scrolls alone again.
    press_key_in_view(fa, VK_ESCAPE);
    press_key_in_view(fa, VK_NEXT);
    const unsigned first_alone = top_row_address(fa);
    EXPECT_NE(first_alone, top);
    EXPECT_EQ(top_row_address(fb), top);
    press_key_in_view(fb, VK_PRIOR);
    EXPECT_NE(top_row_address(fb), top);
    EXPECT_EQ(top_row_address(fa), first_alone);
    close_program(fa, pa);
    close_program(fb, pb);
}


namespace {

// Answers the message box the program shows next: the question to save changes
// (Yes/No/Cancel) or a Yes/No question, as `save_changes` says it must be. False
// when none came or it was the other kind (then it is left open).
bool answer_box(const PROCESS_INFORMATION& process, bool save_changes, int button, const char* what)
{
    HWND box = wait_dialog(process.dwProcessId);
    EXPECT_NE(box, nullptr) << "no question: " << what;
    if (!box)
        return false;
    const bool has_cancel = GetDlgItem(box, IDCANCEL) != nullptr;
    EXPECT_EQ(has_cancel, save_changes) << what;
    if (has_cancel != save_changes)
        return false;
    press_in(box, button);
    EXPECT_TRUE(wait_closed(box)) << what;
    return true;
}

// Starts the program on an image, editing it, with its loaded ranges marked.
HWND open_image_marked(const char* program, const std::string& ini, const std::string& file,
                       PROCESS_INFORMATION& process)
{
    HWND frame = start_program_frame(program, " -ini \"" + ini + "\" \"" + file + "\"", process);
    if (!frame || !answer_box(process, false, IDNO, "read-only?") ||
        !answer_box(process, false, IDYES, "mark the loaded ranges?"))
        return nullptr;
    return wait_file_open(frame, file);
}

// The cursor to the first byte, from anywhere in a small image, with keys.
void cursor_to_start(HWND frame)
{
    for (int i = 0; i < 4; ++i)
        press_key_in_view(frame, VK_UP);
    press_key_in_view(frame, VK_HOME);
}

// Waits for the program's end (ending it after wait_limit_ms); its exit code, or ~0u.
DWORD wait_exit(PROCESS_INFORMATION& process)
{
    DWORD code = ~0u;
    if (WaitForSingleObject(process.hProcess, wait_limit_ms) != WAIT_OBJECT_0)
        TerminateProcess(process.hProcess, ~0u);
    else
        GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return code;
}

// Starts the program on an image of two ranges (4 bytes at 0 and at 0x20), marked,
// and types 77 over the byte at 0x10, between them.
HWND open_typed_between_marks(const char* program, const std::string& ini, const std::string& path,
                              PROCESS_INFORMATION& process)
{
    write_file(path, "S107000001020304EE\r\nS107002001020304CE\r\nS9030000FC\r\n");
    HWND frame = open_image_marked(program, ini, path, process);
    if (!frame)
        return nullptr;
    cursor_to_start(frame);
    press_key_in_view(frame, VK_DOWN);
    type_into(view_in(frame), "77");
    return frame;
}

} // namespace

void expect_marked_saves_keep_every_edit(const char* program)
{
    temp_dir dir;
    const std::string ini = dir.file("settings.ini");
    const std::string path = dir.file("image.mot");
    const UINT save = 57603;

    {
        SCOPED_TRACE("a mark at the append position");
        // 0x20 bytes at 0; Ctrl+M just past the last byte marks where typing appends.
        write_file(path, "S11300000102030405060708090A0B0C0D0E0F1064\r\n"
                         "S1130010" "1112131415161718191A1B1C1D1E1F2054\r\n"
                         "S9030000FC\r\n");
        PROCESS_INFORMATION process = {};
        HWND frame = open_image_marked(program, ini, path, process);
        ASSERT_NE(frame, nullptr);
        cursor_to_start(frame);
        press_key_in_view(frame, VK_DOWN);
        press_key_in_view(frame, VK_DOWN);
        PostMessageA(frame, WM_COMMAND, 32797 /* Ctrl+M */, 0);
        press_key_in_view(frame, VK_UP);
        press_key_in_view(frame, VK_UP);
        type_into(view_in(frame), "A5");
        PostMessageA(frame, WM_COMMAND, save, 0);
        answer_box(process, false, IDYES, "only the marked ranges?");
        PostMessageA(frame, WM_CLOSE, 0, 0);
        answer_box(process, true, IDNO, "save changes?");
        EXPECT_EQ(wait_exit(process), 0u);
        const std::string saved = read_file(path);
        EXPECT_NE(saved.find("S214000000A5020304"), std::string::npos) << saved;
        EXPECT_NE(saved.find("S21400001011121314"), std::string::npos) << saved;
    }
    {
        SCOPED_TRACE("closing after a save of the marks alone");
        // A byte typed between the two loaded ranges; the close saves the marks, then
        // asks again, and the whole data is saved.
        PROCESS_INFORMATION process = {};
        HWND frame = open_typed_between_marks(program, ini, path, process);
        ASSERT_NE(frame, nullptr);
        PostMessageA(frame, WM_CLOSE, 0, 0);
        answer_box(process, true, IDYES, "save changes?") &&
            answer_box(process, false, IDYES, "only the marked ranges?") &&
            answer_box(process, true, IDYES, "save changes? (again)") &&
            answer_box(process, false, IDNO, "only the marked ranges? (again)");
        EXPECT_EQ(wait_exit(process), 0u);
        EXPECT_NE(read_file(path).find("S21400001077"), std::string::npos) << read_file(path);
    }
    {
        SCOPED_TRACE("a close from another program while the save asks");
        PROCESS_INFORMATION process = {};
        HWND frame = open_typed_between_marks(program, ini, path, process);
        ASSERT_NE(frame, nullptr);
        PostMessageA(frame, WM_COMMAND, save, 0);
        HWND marks_question = wait_dialog(process.dwProcessId);
        ASSERT_NE(marks_question, nullptr);
        // The close is handled (refused) while the question stays.
        DWORD_PTR result = 0;
        EXPECT_NE(SendMessageTimeoutA(frame, WM_CLOSE, 0, 0, SMTO_NORMAL, 10000, &result), 0);
        HWND shown = find_window(process.dwProcessId, "#32770", true);
        EXPECT_EQ(shown, marks_question) << "a second question came over the first";
        if (shown && shown != marks_question)
            press_in(shown, IDNO); // as the user did: No to saving changes
        press_in(marks_question, IDYES);
        EXPECT_TRUE(wait_closed(marks_question));
        PostMessageA(frame, WM_CLOSE, 0, 0);
        answer_box(process, true, IDNO, "save changes?");
        EXPECT_EQ(wait_exit(process), 0u);
        const std::string saved = read_file(path);
        EXPECT_NE(saved.find("S20800002001020304CD"), std::string::npos) << saved;
        EXPECT_EQ(saved.find("S214000010"), std::string::npos) << saved;
        EXPECT_EQ(dir.temporary_file(), "");
    }
}

void expect_close_waits_for_load_questions(const char* program)
{
    temp_dir dir;
    const std::string ini = dir.file("settings.ini");
    const std::string path = dir.file("image.mot");
    // 4 bytes at 0x10.
    write_file(path, "S107001001020304DE\r\nS9030000FC\r\n");
    PROCESS_INFORMATION process = {};
    HWND frame = start_program_frame(program, " -ini \"" + ini + "\" \"" + path + "\"", process);
    ASSERT_NE(frame, nullptr);
    const char* questions[] = {"read-only?", "mark the loaded ranges?"};
    for (const char* what : questions) {
        SCOPED_TRACE(what);
        HWND question = wait_dialog(process.dwProcessId);
        ASSERT_NE(question, nullptr);
        // Handled (refused) while the question stays; no second question comes over it.
        DWORD_PTR result = 0;
        EXPECT_NE(SendMessageTimeoutA(frame, WM_CLOSE, 0, 0, SMTO_NORMAL, 10000, &result), 0);
        EXPECT_EQ(find_window(process.dwProcessId, "#32770", true), question);
        EXPECT_TRUE(IsWindow(frame));
        press_in(question, IDNO);
        ASSERT_TRUE(wait_closed(question));
    }
    // The load went on: the file is open.
    ASSERT_NE(wait_file_open(frame, path), nullptr);
    PostMessageA(frame, WM_CLOSE, 0, 0);
    EXPECT_EQ(wait_exit(process), 0u);
}

} // namespace testing_support

namespace testing_support {

namespace {

// The key=value lines of the ini file's one section.
std::map<std::string, std::string> ini_entries(const std::string& ini)
{
    std::map<std::string, std::string> entries;
    std::string text = read_file(ini);
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(at, end - at);
        at = end + 1;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        size_t equals = line.find('=');
        if (equals != std::string::npos && equals > 0)
            entries[line.substr(0, equals)] = line.substr(equals + 1);
    }
    return entries;
}

bool is_placement_key(const std::string& key)
{
    return key == "WinPosX" || key == "WinPosY" || key == "WinWidth" || key == "WinHeight";
}

// Starts both programs at once and waits for both frames; false when one did not come.
// Starts both programs at once (each with its arguments) and waits for both frames;
// false when one did not come.
bool start_pair(const char* const programs[2], const std::string arguments[2], PROCESS_INFORMATION process[2],
                HWND frames[2])
{
    bool started = true;
    for (int i = 0; i < 2; ++i) {
        process[i] = PROCESS_INFORMATION{};
        std::string command = "\"" + program_folder() + "\\" + programs[i] + "\"" + arguments[i];
        STARTUPINFOA startup = {};
        startup.cb = sizeof startup;
        if (!CreateProcessA(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                            &process[i]))
            started = false;
    }
    for (int i = 0; i < 2; ++i) {
        frames[i] = process[i].hProcess ? wait_window(process[i].dwProcessId, "dovra#MainFrame", true) : nullptr;
        started = started && frames[i];
    }
    return started;
}

// Closes both frames at the same moment and waits for both programs to end.
void close_pair(PROCESS_INFORMATION process[2], HWND frames[2])
{
    for (int i = 0; i < 2; ++i) {
        if (frames[i])
            PostMessageA(frames[i], WM_CLOSE, 0, 0);
    }
    for (int i = 0; i < 2; ++i) {
        if (!process[i].hProcess)
            continue;
        if (WaitForSingleObject(process[i].hProcess, wait_limit_ms) != WAIT_OBJECT_0) {
            ADD_FAILURE() << "a program did not end";
            TerminateProcess(process[i].hProcess, 1);
        }
        CloseHandle(process[i].hThread);
        CloseHandle(process[i].hProcess);
    }
}

} // namespace

void expect_settings_survive_closing_together(const char* first, const char* second, int rounds)
{
    temp_dir dir;
    const char* const programs[2] = {first, second};
    PROCESS_INFORMATION process[2];
    HWND frames[2];

    // What each program writes into a new file when it runs alone.
    std::string alone[2] = {dir.file("first.ini"), dir.file("second.ini")};
    std::string arguments[2] = {" -noauto -ini \"" + alone[0] + "\"", " -noauto -ini \"" + alone[1] + "\""};
    bool started = start_pair(programs, arguments, process, frames);
    close_pair(process, frames);
    ASSERT_TRUE(started);
    const std::map<std::string, std::string> own[2] = {ini_entries(alone[0]), ini_entries(alone[1])};
    ASSERT_GT(own[0].size(), 50u) << read_file(alone[0]);
    ASSERT_GT(own[1].size(), 50u) << read_file(alone[1]);
    std::map<std::string, std::string> keys = own[0];
    keys.insert(own[1].begin(), own[1].end());

    // Both on one new file, as the further windows of a first start are: the file
    // ends with every key of both, each with the value one of them writes.
    const std::string ini = dir.file("shared.ini");
    arguments[0] = arguments[1] = " -noauto -ini \"" + ini + "\"";
    int spoilt = 0;
    for (int round = 0; round < rounds; ++round) {
        DeleteFileA(ini.c_str());
        started = start_pair(programs, arguments, process, frames);
        close_pair(process, frames);
        ASSERT_TRUE(started) << "round " << round;
        std::map<std::string, std::string> found = ini_entries(ini);
        std::string lost;
        int wrong = 0;
        for (const auto& key : keys) {
            auto it = found.find(key.first);
            if (it == found.end()) {
                if (++wrong <= 8)
                    lost += " " + key.first + " (gone)";
                continue;
            }
            bool either = false;
            for (const auto& entries : own) {
                auto mine = entries.find(key.first);
                either = either || (mine != entries.end() && mine->second == it->second);
            }
            if (!either && !is_placement_key(key.first) && ++wrong <= 8)
                lost += " " + key.first + "=" + it->second;
        }
        if (wrong) {
            ++spoilt;
            ADD_FAILURE() << "round " << round << ": " << found.size() << " of " << keys.size() << " keys, "
                          << wrong << " gone or wrong:" << lost;
        }
    }
    EXPECT_EQ(spoilt, 0) << "of " << rounds << " rounds";
}

void expect_typed_ahead_commands_show_whole(const char* program, const std::string& ini_lines,
                                            unsigned show_console)
{
    temp_dir dir;
    const std::string ini = dir.file("settings.ini");
    write_file(ini, "[dovra\\Option]\r\n" + ini_lines);
    PROCESS_INFORMATION process = {};
    HWND frame = start_program_on_letters(program, " -ini \"" + ini + "\"", dir.file("d.bin"), process);
    ASSERT_NE(frame, nullptr);
    if (show_console)
        PostMessageA(frame, WM_COMMAND, show_console, 0);
    HWND console = nullptr;
    EXPECT_TRUE(wait_condition([&] { return (console = child_of_class(frame, "term#Control")) != nullptr; }));
    // The console's lines as a user copies them, trailing blanks dropped.
    auto lines = [&] {
        std::vector<std::string> out;
        const std::string text = terminal_text(console);
        for (size_t at = 0; at <= text.size();) {
            size_t end = text.find('\n', at);
            if (end == std::string::npos)
                end = text.size();
            std::string line = text.substr(at, end - at);
            line.erase(line.find_last_not_of("\r ") + 1);
            out.push_back(line);
            at = end + 1;
        }
        while (!out.empty() && out.back().empty())
            out.pop_back();
        return out;
    };
    auto shown = [&] {
        std::string all;
        for (const std::string& line : lines())
            all += line + "\n";
        return all;
    };
    // The message of the file it was started on, then the first prompt, on a line
    // of its own.
    EXPECT_TRUE(wait_condition([&] { return shown().find('>') != std::string::npos; })) << shown();
    EXPECT_EQ(lines(), std::vector<std::string>({"detect BIN format.", ">"})) << program << " shows:\n" << shown();
    struct Case {
        const char* typed;
        const char* shown_then; // once the console's last line is this, `then` is typed
        const char* then;
        std::vector<std::string> tail; // the console's last lines once it all ran
        bool pasted;                   // typed and then each go in by one Paste
    } cases[] = {
        {"calc 1 + 2\rexe print('abc')\r", "", "",
         {"> calc 1 + 2", "= 0x3(H) 3(D) 03(O)", "> exe print('abc')", "abc", ">"}},
        {"exe print('abc')\rcalc 1 + 2\r", "", "",
         {"> exe print('abc')", "abc", "> calc 1 + 2", "= 0x3(H) 3(D) 03(O)", ">"}},
        {"calc 1 + 3\b2\rexe print('a\bbc')\r", "", "",
         {"> calc 1 + 2", "= 0x3(H) 3(D) 03(O)", "> exe print('bc')", "bc", ">"}},
        // Typed while a run waits in a read: echoed as it is typed, above the run's
        // answer.
        {"exe print('ready') print('got:' .. io.read())\r", "ready", "hello\r",
         {"> exe print('ready') print('got:' .. io.read())", "ready", "hello", "got:hello", ">"}},
        // The read takes the first line; the next waits for the console's prompt
        // and shows there only.
        {"exe print('ready') print('got:' .. io.read())\r", "ready", "abc\rdef\r",
         {"> exe print('ready') print('got:' .. io.read())", "ready", "abc", "got:abc", "> def",
          "def: Invalid command.", ">"}},
        {"exe print('ready') print('got:' .. io.read())\r\n", "ready", "p1\r\np2\r\np3\r\n",
         {"> exe print('ready') print('got:' .. io.read())", "ready", "p1", "got:p1", "> p2", "p2: Invalid command.",
          "> p3", "p3: Invalid command.", ">"},
         true},
        // Lines ahead of the script that reads them: each shows as its read takes it.
        {"exe for i = 1, 2 do print('got:' .. io.read()) end\rk1\rk2\r", "", "",
         {"> exe for i = 1, 2 do print('got:' .. io.read()) end", "k1", "got:k1", "k2", "got:k2", ">"}},
        {"exe for i = 1, 3 do print('got:' .. io.read()) end\r\nl1\r\nl2\r\nl3\r\n", "", "",
         {"> exe for i = 1, 3 do print('got:' .. io.read()) end", "l1", "got:l1", "l2", "got:l2", "l3", "got:l3",
          ">"},
         true},
    };
    for (const Case& c : cases) {
        auto put = [&](const std::string& text) {
            if (c.pasted)
                paste_into(console, text);
            else
                type_into(console, text);
        };
        // A fresh prompt first, then the lines.
        put((c.pasted ? "\r\n" : "\r") + std::string(c.typed));
        if (*c.then) {
            EXPECT_TRUE(wait_condition([&] {
                const std::vector<std::string> now = lines();
                return !now.empty() && now.back() == c.shown_then;
            }, wait_limit_ms, 100)) << shown();
            put(c.then);
        }
        const std::string last_output = c.tail[c.tail.size() - 2];
        // Until the last command's output stands above a prompt with nothing typed.
        wait_condition([&] {
            const std::vector<std::string> now = lines();
            return now.size() >= 2 && now.back() == ">" && now[now.size() - 2] == last_output;
        }, wait_limit_ms, 100);
        const std::vector<std::string> now = lines();
        const size_t n = std::min(now.size(), c.tail.size());
        EXPECT_EQ(std::vector<std::string>(now.end() - static_cast<std::ptrdiff_t>(n), now.end()), c.tail)
            << program << " shows:\n" << shown();
    }
    close_program(frame, process);
}

} // namespace testing_support
