#include "program_window.h"

#include "test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>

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
    EXPECT_TRUE(wait_screen_change(view, before)) << what << ": the view still shows the old bytes";
    const std::vector<DWORD> shown = settled_pixels(view);
    const std::vector<DWORD> repainted = repainted_pixels(view);
    EXPECT_TRUE(shown == repainted) << what << ": the view shows something else than a repaint: "
                                    << difference(view, shown, repainted);
}

void type_into(HWND window, const std::string& text)
{
    for (char c : text)
        PostMessageA(window, WM_CHAR, static_cast<unsigned char>(c), 1);
}

HWND find_window(DWORD process, const char* class_name, bool visible)
{
    window_of_process search = {process, class_name, visible, nullptr};
    EnumWindows(find_window_of, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

HWND wait_window(DWORD process, const char* class_name, bool visible)
{
    HWND found = nullptr;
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

void close_program(HWND frame, PROCESS_INFORMATION& process)
{
    PostMessageA(frame, WM_CLOSE, 0, 0);
    EXPECT_EQ(WaitForSingleObject(process.hProcess, wait_limit_ms), WAIT_OBJECT_0);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
}

void close_program_discarding(HWND frame, PROCESS_INFORMATION& process)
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
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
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

std::string terminal_text(HWND dialog, int id)
{
    HWND terminal = GetDlgItem(dialog, id);
    return terminal ? terminal_text(terminal) : "<no terminal>";
}

std::string terminal_text(HWND terminal)
{
    const WPARAM select_all = 43004, copy = 43002;
    if (!OpenClipboard(nullptr))
        return "<no clipboard>";
    EmptyClipboard();
    CloseClipboard();
    SendMessageA(terminal, WM_COMMAND, select_all, 0);
    SendMessageA(terminal, WM_COMMAND, copy, 0);
    return clipboard_text();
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
    // The system's clipboard manager opens the clipboard after every copy for a moment.
    if (!view || !wait_condition([] { return OpenClipboard(nullptr) != FALSE; }, wait_limit_ms, 25))
        return ~0u;
    EmptyClipboard();
    CloseClipboard();
    const DWORD emptied = GetClipboardSequenceNumber();
    PostMessageA(view, WM_COMMAND, select_frame, 0);
    PostMessageA(view, WM_COMMAND, copy_with_addresses, 0);
    // The clipboard is opened only once it changed: opened to look meanwhile, it
    // would be busy just when the program copies.
    std::string text;
    wait_condition([&] { return GetClipboardSequenceNumber() != emptied && !(text = clipboard_text()).empty(); },
                   wait_limit_ms, 25);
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

} // namespace testing_support
