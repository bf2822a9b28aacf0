#include "program_window.h"

#include "test_support.h"

#include <gtest/gtest.h>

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

BOOL CALLBACK find_view(HWND window, LPARAM param)
{
    char name[64] = {};
    GetClassNameA(window, name, sizeof name);
    if (std::string(name) != "dovra#Control")
        return TRUE;
    *reinterpret_cast<HWND*>(param) = window;
    return FALSE;
}

} // namespace

HWND view_in(HWND frame)
{
    HWND found = nullptr;
    EnumChildWindows(frame, find_view, reinterpret_cast<LPARAM>(&found));
    return found;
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
    for (int i = 0; i < 200 && !found; ++i) {
        Sleep(50);
        found = find_window(process, class_name, visible);
    }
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

HWND start_program_on(const char* program, const std::string& arguments, const std::string& file,
                      PROCESS_INFORMATION& process)
{
    HWND frame = start_program_frame(program, arguments + " \"" + file + "\"", process);
    for (int i = 0; frame && i < 200; ++i) {
        char title[MAX_PATH + 32] = {};
        GetWindowTextA(frame, title, sizeof title);
        if (std::string(title).find(file) != std::string::npos && view_in(frame))
            return frame;
        Sleep(50);
    }
    return nullptr;
}

void close_program(HWND frame, PROCESS_INFORMATION& process)
{
    PostMessageA(frame, WM_CLOSE, 0, 0);
    EXPECT_EQ(WaitForSingleObject(process.hProcess, 10000), WAIT_OBJECT_0);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
}

HWND wait_dialog(DWORD process)
{
    return wait_window(process, "#32770", true);
}

bool wait_closed(HWND dialog)
{
    for (int i = 0; i < 200 && IsWindow(dialog) && IsWindowVisible(dialog); ++i)
        Sleep(50);
    return !IsWindow(dialog) || !IsWindowVisible(dialog);
}

std::string text_of(HWND dialog, int id)
{
    char text[8192] = {};
    GetDlgItemTextA(dialog, id, text, sizeof text);
    return text;
}

std::string terminal_text(HWND dialog, int id)
{
    const WPARAM select_all = 43004, copy = 43002;
    HWND terminal = GetDlgItem(dialog, id);
    if (!terminal || !OpenClipboard(nullptr))
        return "<no terminal or clipboard>";
    EmptyClipboard();
    CloseClipboard();
    SendMessageA(terminal, WM_COMMAND, select_all, 0);
    SendMessageA(terminal, WM_COMMAND, copy, 0);
    return clipboard_text();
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
    bool opened = false;
    for (int i = 0; view && i < 400 && !(opened = OpenClipboard(nullptr) != FALSE); ++i)
        Sleep(25);
    if (!opened)
        return ~0u;
    EmptyClipboard();
    CloseClipboard();
    PostMessageA(view, WM_COMMAND, select_frame, 0);
    PostMessageA(view, WM_COMMAND, copy_with_addresses, 0);
    std::string text;
    for (int i = 0; i < 400 && text.empty(); ++i) {
        Sleep(25);
        text = clipboard_text();
    }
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
