#include "misc/win32_util.h"
#include "test_support.h"

#include <gtest/gtest.h>
#include <shlobj.h>
#include <shlwapi.h>

using namespace tarno::misc;
using testing_support::temp_dir;

TEST(Win32Util, ModulePathAndVersion)
{
    std::string path = module_path();
    ASSERT_GE(path.size(), 4u);
    EXPECT_EQ(lstrcmpiA(path.substr(path.size() - 14).c_str(), "misc_tests.exe"), 0) << path;
    EXPECT_EQ(own_file_version(), 0x0001000200030004ULL);
}

TEST(Win32Util, FileSizeAndWriteTime)
{
    temp_dir dir;
    std::string path = dir.file("f.bin");
    testing_support::write_file(path, std::string(12345, 'a'));
    EXPECT_EQ(file_size(path.c_str()), 12345u);
    EXPECT_EQ(file_size(dir.file("missing").c_str()), 0u);

    FILETIME t = {};
    ASSERT_TRUE(file_write_time(path.c_str(), t));
    EXPECT_NE(t.dwHighDateTime | t.dwLowDateTime, 0u);
    EXPECT_FALSE(file_write_time(dir.file("missing").c_str(), t));
}

TEST(Win32Util, PathFunctions)
{
    struct Case {
        std::string in;
        bool changed;
        std::string out;
    } remove_spec[] = {
        {"C:\\dir\\file.bin", true, "C:\\dir"},
        {"file.bin", true, ""},
        {"C:\\", false, "C:\\"},
    };
    for (auto c : remove_spec) {
        std::string p = c.in;
        EXPECT_EQ(path_apply(p, PathRemoveFileSpecA), c.changed) << c.in;
        EXPECT_EQ(p, c.out) << c.in;
    }
    std::string strip = "C:\\a\\b\\name.txt";
    EXPECT_TRUE(path_apply(strip, PathStripPathA));
    EXPECT_EQ(strip, "name.txt");

    struct IniCase {
        std::string in;
        bool changed;
        std::string out;
    } ini[] = {
        {"C:\\p\\dovra2.exe", true, "C:\\p\\dovra2.ini"},
        {"C:\\p\\dovra2.INI", false, "C:\\p\\dovra2.INI"},
        {"C:\\p\\noext", true, "C:\\p\\noext.ini"},
    };
    for (auto c : ini) {
        std::string p = c.in;
        EXPECT_EQ(path_rename_extension_ini(p), c.changed) << c.in;
        EXPECT_EQ(p, c.out);
    }

    // Paths too long for the platform's buffers are refused, never overflowed.
    std::string longpath = "C:\\" + std::string(400, 'x') + "\\f.exe";
    std::string before = longpath;
    EXPECT_FALSE(path_apply(longpath, PathRemoveFileSpecA));
    EXPECT_FALSE(path_rename_extension_ini(longpath));
    EXPECT_EQ(longpath, before);

    std::string target;
    EXPECT_EQ(path_assign(target, "x\\y"), "x\\y");
    EXPECT_EQ(target, "x\\y");
}

TEST(Win32Util, LastErrorText)
{
    SetLastError(ERROR_FILE_NOT_FOUND);
    std::string text = last_error_text();
    ASSERT_FALSE(text.empty());
    EXPECT_NE(text.back(), '\n'); // callers place the text themselves
    SetLastError(0x2FFFFFFF);
    EXPECT_TRUE(last_error_text().empty());
}

TEST(Win32Util, RunCaptureStdoutKeepsAllOutput)
{
    std::string tool = "\"" + testing_support::program_folder() + "\\print_bytes.exe\"";
    std::string out = run_capture_stdout((tool + " 100").c_str());
    ASSERT_EQ(out.size(), 100u);
    EXPECT_EQ(out.substr(0, 12), "012345678901");

    // Large output in several chunks, zero bytes included: nothing is lost.
    out = run_capture_stdout((tool + " 300000 z").c_str());
    ASSERT_EQ(out.size(), 300000u);
    EXPECT_EQ(out[999], '\0');
    EXPECT_EQ(out[299998], '8');

    SetLastError(0);
    std::string failed = run_capture_stdout("\"C:\\no\\such\\program.exe\"");
    EXPECT_FALSE(failed.empty());
    EXPECT_EQ(failed.find("0123"), std::string::npos);
}

TEST(Win32Util, StoppedCaptureHandsOverTheRunningCommand)
{
    std::string tool = "\"" + testing_support::program_folder() + "\\print_bytes.exe\"";
    struct state {
        DWORD stop_at;
        HANDLE output = nullptr;
        HANDLE process = nullptr;
    } st;
    static state* current;
    current = &st;
    capture_stop stop;
    stop.stop = [](void* c) { return GetTickCount() >= static_cast<state*>(c)->stop_at; };
    stop.context = &st;
    stop.abandon = [](HANDLE output, HANDLE process) {
        current->output = output;
        current->process = process;
    };

    // Not stopped: the whole output, as without a stop.
    bool stopped = true;
    st.stop_at = GetTickCount() + 60000;
    EXPECT_EQ(run_capture_stdout((tool + " 100").c_str(), stop, stopped).size(), 100u);
    EXPECT_FALSE(stopped);
    EXPECT_EQ(st.process, nullptr);

    // Stopped while the command pauses: back before it ends, the command still
    // running. How much came before the stop depends on how fast the command
    // started; nothing is lost or doubled at the hand-over.
    st.stop_at = GetTickCount() + 300;
    std::string out = run_capture_stdout((tool + " 200000 - 3000").c_str(), stop, stopped);
    EXPECT_TRUE(stopped);
    EXPECT_LE(out.size(), 200000u);
    ASSERT_NE(st.process, nullptr);
    EXPECT_EQ(WaitForSingleObject(st.process, 0), static_cast<DWORD>(WAIT_TIMEOUT));
    // Its further output (more than a pipe holds) comes through the handed pipe to its end.
    std::string rest;
    char buffer[65536];
    DWORD got;
    while (ReadFile(st.output, buffer, sizeof buffer, &got, nullptr) && got)
        rest.append(buffer, got);
    EXPECT_EQ(out.size() + rest.size(), 400000u);
    std::string expected;
    for (int i = 0; i < 400000; ++i)
        expected += static_cast<char>('0' + i % 200000 % 10);
    EXPECT_TRUE(out + rest == expected);
    EXPECT_EQ(WaitForSingleObject(st.process, 10000), static_cast<DWORD>(WAIT_OBJECT_0));
    CloseHandle(st.output);
    CloseHandle(st.process);
}

// Under Wine a host program starts with a null process handle: nothing can be
// waited on, and its output does not reach the pipe. The capture must still end
// at once, without a stop, and sleep between looks at the pipe rather than spin
// (counted through the stop question it asks on each pass).
TEST(Win32Util, CaptureOfACommandThatCannotBeWaitedForEnds)
{
    long passes = 0;
    capture_stop stop;
    // The limit only bounds a spinning loop, which would otherwise never end.
    stop.stop = [](void* p) { return ++*static_cast<long*>(p) > 50000; };
    stop.context = &passes;
    stop.abandon = [](HANDLE output, HANDLE process) {
        CloseHandle(output);
        if (process)
            CloseHandle(process);
    };
    for (const char* command : {"/bin/true", "/bin/sh -c \"sleep 2; echo late\""}) {
        SCOPED_TRACE(command);
        passes = 0;
        bool stopped = true;
        run_capture_stdout(command, stop, stopped);
        EXPECT_FALSE(stopped);
        EXPECT_LT(passes, 1000);
    }
}

TEST(Win32Util, ClipboardRoundTrip)
{
    HWND owner = CreateWindowA("STATIC", "", 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(owner);
    const char* text = "12 AB \x83\x65\x83\x58\x83\x67";
    ASSERT_TRUE(clipboard_set_text(owner, text));
    std::string got;
    ASSERT_TRUE(OpenClipboard(owner));
    ASSERT_TRUE(clipboard_get_text(got));
    EXPECT_EQ(got, text);
    // The helper closed the clipboard: it can be opened again.
    ASSERT_TRUE(OpenClipboard(owner));
    EmptyClipboard();
    CloseClipboard();

    ASSERT_TRUE(OpenClipboard(owner));
    EXPECT_FALSE(clipboard_get_text(got));
    ASSERT_TRUE(OpenClipboard(owner)) << "closed after a failed read too";
    CloseClipboard();

    // A block without a terminator is read only up to its size (Wine may copy the
    // block when it is set, so only the bound is certain).
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 4);
    char* p = static_cast<char*>(GlobalLock(block));
    memcpy(p, "WXYZ", 4);
    GlobalUnlock(block);
    ASSERT_TRUE(OpenClipboard(owner));
    EmptyClipboard();
    ASSERT_TRUE(SetClipboardData(CF_TEXT, block));
    CloseClipboard();
    ASSERT_TRUE(OpenClipboard(owner));
    ASSERT_TRUE(clipboard_get_text(got));
    EXPECT_FALSE(got.empty());
    EXPECT_LE(got.size(), 4u);
    EXPECT_EQ(std::string("WXYZ").substr(0, got.size()), got);
    DestroyWindow(owner);
}

TEST(Win32Util, CopyMenuKeepsStatesAndSubmenus)
{
    HMENU menu = CreateMenu();
    HMENU sub = CreatePopupMenu();
    AppendMenuA(sub, MF_STRING | MF_CHECKED, 201, "Inner");
    AppendMenuA(menu, MF_STRING, 101, "&Copy");
    AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuA(menu, MF_STRING | MF_GRAYED, 102, "Paste");
    AppendMenuA(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(sub), "Sub");

    HMENU copy = copy_menu_as_popup(menu, 101);
    ASSERT_TRUE(copy);
    ASSERT_EQ(GetMenuItemCount(copy), 4);
    char text[64];
    GetMenuStringA(copy, 0, text, sizeof text, MF_BYPOSITION);
    EXPECT_STREQ(text, "&Copy");
    EXPECT_EQ(GetMenuItemID(copy, 0), 101u);
    EXPECT_TRUE(GetMenuState(copy, 1, MF_BYPOSITION) & MF_SEPARATOR);
    EXPECT_TRUE(GetMenuState(copy, 2, MF_BYPOSITION) & MF_GRAYED);
    HMENU sub_copy = GetSubMenu(copy, 3);
    ASSERT_TRUE(sub_copy);
    EXPECT_NE(sub_copy, sub);
    EXPECT_EQ(GetMenuItemID(sub_copy, 0), 201u);
    EXPECT_TRUE(GetMenuState(sub_copy, 0, MF_BYPOSITION) & MF_CHECKED);
    EXPECT_EQ(GetMenuDefaultItem(copy, FALSE, 0), 101u);
    DestroyMenu(copy);
    DestroyMenu(menu);
}

TEST(Win32Util, DroppedFileNames)
{
    // A drop block as the shell builds it: DROPFILES then a double-zero-terminated list.
    const char names[] = "C:\\a\\one.bin\0C:\\two.hex\0";
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(DROPFILES) + sizeof names + 1);
    auto* df = static_cast<DROPFILES*>(GlobalLock(block));
    df->pFiles = sizeof(DROPFILES);
    df->fWide = FALSE;
    memcpy(reinterpret_cast<char*>(df) + sizeof(DROPFILES), names, sizeof names);
    GlobalUnlock(block);
    auto got = dropped_file_names(static_cast<HDROP>(block));
    EXPECT_EQ(got, (std::vector<std::string>{"C:\\a\\one.bin", "C:\\two.hex"}));
    GlobalFree(block);
}
