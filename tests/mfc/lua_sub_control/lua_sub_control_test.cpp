/*
 * Tests the wui script module and the two Lua dialogs. The wui tests start a script_thread with
 * wui_module and capture what the script prints. They find the dialog the script thread opens by
 * enumerating that thread's windows, then answer it by posting a command, so no user is needed.
 * The dialog tests subclass CDlgLuaSelect and CDlgLuaInput to replace their pickers with fixed
 * answers, queue a handler with dialog_script, and then run DoModal.
 */
#include "mfc/lua_sub_control/dlg_lua_input.h"
#include "mfc/lua_sub_control/dlg_lua_select.h"
#include "mfc/lua_sub_control/lua_sub_control_resource.h"
#include "mfc/lua_sub_control/wui_module.h"
#include "script/script_thread.h"
#include "dialog_script.h"
#include "stdio_capture.h"
#include "../../app/app_test_util.h"

#include <gtest/gtest.h>
#include <shlobj.h>
#include <functional>
#include <string>
#include <vector>

using namespace tarno::mfc::lua_sub_control;
using tarno::script::script_request;
using tarno::script::script_thread;

namespace {

// Set by find_dialog during one enumeration and reset before each pass.
HWND g_found;
// Stops the enumeration at the first visible window of the standard dialog class.
BOOL CALLBACK find_dialog(HWND window, LPARAM)
{
    char name[16] = {};
    GetClassNameA(window, name, sizeof name);
    if (lstrcmpA(name, "#32770") == 0 && IsWindowVisible(window)) {
        g_found = window;
        return FALSE;
    }
    return TRUE;
}

// The visible dialog the script thread shows, or null after the time-out.
HWND wait_for_script_dialog(const script_thread& worker, DWORD ms = 30000)
{
    // Polls every 20 ms; the unsigned subtraction keeps the elapsed time correct across a
    // GetTickCount wrap-around.
    DWORD start = GetTickCount();
    while (GetTickCount() - start < ms) {
        g_found = nullptr;
        // A thread id of 0 means the thread has not started yet, so that pass is skipped.
        if (worker.thread_id())
            EnumThreadWindows(worker.thread_id(), &find_dialog, 0);
        if (g_found)
            return g_found;
        Sleep(20);
    }
    return nullptr;
}

std::string text_of(HWND window)
{
    char text[256] = {};
    GetWindowTextA(window, text, sizeof text);
    return text;
}

// Runs code with the wui library; answer acts on the dialog the script shows
// (nothing when null: the script is expected to show none).
std::string run_wui(const std::string& code, const std::function<void(HWND)>& answer)
{
    script_request r;
    r.code_text = code;
    r.modules = {wui_module()};
    // The capture is constructed before the thread starts, so everything the script prints is
    // collected.
    testing_support::stdio_capture capture;
    script_thread worker;
    worker.start(r, nullptr);
    // With no answer, the script is expected to end by itself, and no dialog is awaited.
    if (answer) {
        HWND dialog = wait_for_script_dialog(worker);
        EXPECT_TRUE(dialog) << code;
        if (dialog)
            answer(dialog);
    }
    // Waits at most 10 s for the thread to end before joining it.
    WaitForSingleObject(static_cast<HANDLE>(worker.native_handle()), 10000);
    worker.join();
    return capture.finish();
}

} // namespace

TEST(Wui, InputShowsItsDialogOnTheScriptThread)
{
    std::string title, initial;
    // Records the title and the starting text, then types and posts IDOK; posting returns without
    // waiting for the script thread to handle the command.
    auto type_and_ok = [&](HWND d) {
        title = text_of(d);
        initial = text_of(GetDlgItem(d, IDC_LUA_INPUT_TEXT));
        SetWindowTextA(GetDlgItem(d, IDC_LUA_INPUT_TEXT), "typed");
        PostMessageA(d, WM_COMMAND, IDOK, 0);
    };
    // wui.input prints true and the text on OK; with no arguments the title is a fixed default and
    // the field starts empty.
    EXPECT_EQ("true\ttyped\n", run_wui("print(wui.input())", type_and_ok));
    EXPECT_EQ(sjis("入力"), title);
    EXPECT_EQ("", initial);
    EXPECT_EQ("true\ttyped\n", run_wui("print(wui.input('T', 'abc'))", type_and_ok));
    EXPECT_EQ("T", title);
    EXPECT_EQ("abc", initial);
    // Cancel prints false and an empty string, even though the field started as "abc".
    EXPECT_EQ("false\t\n",
              run_wui("print(wui.input('T', 'abc'))", [](HWND d) { PostMessageA(d, WM_COMMAND, IDCANCEL, 0); }));
}

TEST(Wui, BadCallsShowNoDialog)
{
    // Each call fails its argument check inside pcall, so the error message prints and no dialog
    // appears.
    const struct {
        const char* code;
        const char* expected;
    } cases[] = {
        {"print(pcall(wui.input, 1))", "false\tIncorrect argument type.\n"},
        {"print(pcall(wui.input, 'a', 1))", "false\tIncorrect argument type.\n"},
        {"print(pcall(wui.input, 1, 'a'))", "false\tIncorrect argument type.\n"},
        {"print(pcall(wui.input, 'a', 'b', 'c'))", "false\tIncorrect argument count.\n"},
        {"print(pcall(wui.color, 'red'))", "false\tIncorrect argument type.\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, run_wui(c.code, nullptr)) << c.code;
}

TEST(Wui, ColorStartsOnTheGivenColour)
{
    // OK returns the starting colour unchanged; cancel returns false with the starting colour,
    // 0xFF00 = 65280.
    EXPECT_EQ("true\t255\n", run_wui("print(wui.color(255))", [](HWND d) { PostMessageA(d, WM_COMMAND, IDOK, 0); }));
    EXPECT_EQ("false\t65280\n",
              run_wui("print(wui.color(0xFF00))", [](HWND d) { PostMessageA(d, WM_COMMAND, IDCANCEL, 0); }));
    // Other argument counts are accepted and ignored.
    EXPECT_EQ("true\t0\n", run_wui("print(wui.color('x', 2))", [](HWND d) { PostMessageA(d, WM_COMMAND, IDOK, 0); }));
}

TEST(Wui, ClosingTheProgramCancelsAnOpenDialog)
{
    script_request r;
    // The endless loop keeps the script busy after the dialog, so only stop_serving can end it.
    r.code_text = "print(wui.input()) while true do end";
    r.modules = {wui_module()};
    testing_support::stdio_capture capture;
    script_thread worker;
    worker.start(r, nullptr);
    ASSERT_TRUE(wait_for_script_dialog(worker));
    DWORD start = GetTickCount();
    // stop_serving(true) has to close the open dialog and interrupt the loop within 10 s.
    EXPECT_TRUE(worker.stop_serving(true));
    EXPECT_LT(GetTickCount() - start, 10000u);
    // The output holds only the interruption message with the chunk name, and nothing from print.
    std::string out = capture.finish();
    // The cancelled dialog returns, and the stop ends the script at once.
    EXPECT_EQ("[string \"print(wui.input()) while true do end\"]:1: interrupted!\n", out);
}

namespace {

// A drop of files as the shell makes it.
HDROP make_drop(const std::vector<std::string>& files)
{
    // One char beyond the names is reserved for the empty terminator that ends the list.
    size_t chars = 1;
    for (const std::string& f : files)
        chars += f.size() + 1;
    // GHND zeroes the block, which writes the final terminator and leaves fWide at 0, so the names
    // are read as ANSI text.
    HGLOBAL h = GlobalAlloc(GHND, sizeof(DROPFILES) + chars);
    auto* d = static_cast<DROPFILES*>(GlobalLock(h));
    // pFiles is the offset from the start of the block to the name list, which follows the header
    // directly.
    d->pFiles = sizeof(DROPFILES);
    char* p = reinterpret_cast<char*>(d + 1);
    for (const std::string& f : files) {
        memcpy(p, f.c_str(), f.size() + 1);
        p += f.size() + 1;
    }
    GlobalUnlock(h);
    return static_cast<HDROP>(h);
}

struct select_with_picker : CDlgLuaSelect {
    // Records the path the dialog passes in and answers with a fixed one, in place of a file
    // browser.
    bool AskScript(std::string& path) override
    {
        asked = path;
        path = "C:\\picked.lua";
        return true;
    }
    std::string asked;
};

struct input_with_pickers : CDlgLuaInput {
    // Appends ".file" to whatever text it receives, so the test can see which text was passed in.
    bool AskFile(std::string& path) override
    {
        path += ".file";
        return true;
    }
    // Acts as a cancelled folder picker, leaving the text untouched.
    bool AskFolder(std::string&) override { return false; }
};

} // namespace

TEST(DlgLuaSelect, OneDroppedFileOrTheBrowserSetsThePath)
{
    select_with_picker dialog;
    dialog.m_request.script_path = "a.lua";
    dialog.m_request.argument = "x y";
    std::string after_two, after_one, caption;
    // Queued before DoModal, which does not return until the handler presses OK.
    dialog_script::queue([&](HWND d) {
        caption = dialog_script::window_text(d);
        EXPECT_TRUE(GetWindowLongA(d, GWL_EXSTYLE) & WS_EX_ACCEPTFILES);
        // Two dropped files leave the path as it was; only a single file replaces it.
        SendMessageA(d, WM_DROPFILES, reinterpret_cast<WPARAM>(make_drop({"C:\\one.lua", "C:\\two.lua"})), 0);
        after_two = text_of(GetDlgItem(d, IDC_LUA_SCRIPT_PATH));
        SetWindowTextA(GetDlgItem(d, IDC_LUA_SCRIPT_ARG), "typed args");
        SendMessageA(d, WM_DROPFILES, reinterpret_cast<WPARAM>(make_drop({"C:\\one.lua"})), 0);
        after_one = text_of(GetDlgItem(d, IDC_LUA_SCRIPT_PATH));
        // Browse hands the current path to AskScript and stores its answer.
        dialog_script::press(d, IDC_LUA_SCRIPT_BROWSE);
        dialog_script::press(d, IDOK);
    });
    ASSERT_EQ(IDOK, dialog.DoModal());
    EXPECT_EQ(sjis("Luaダイアログ"), caption);
    EXPECT_EQ("a.lua", after_two);
    EXPECT_EQ("C:\\one.lua", after_one);
    EXPECT_EQ("C:\\one.lua", dialog.asked);
    EXPECT_EQ("C:\\picked.lua", dialog.m_request.script_path);
    EXPECT_EQ("typed args", dialog.m_request.argument);
}

TEST(DlgLuaInput, PickersTakeAndGiveTheText)
{
    input_with_pickers dialog;
    dialog.m_text = "C:\\data";
    dialog_script::queue([&](HWND d) {
        // The typed text, not the earlier m_text, is what AskFile receives.
        SetWindowTextA(GetDlgItem(d, IDC_LUA_INPUT_TEXT), "C:\\typed");
        dialog_script::press(d, IDC_LUA_INPUT_FILE);
        dialog_script::press(d, IDC_LUA_INPUT_FOLDER); // cancelled: no change
        dialog_script::press(d, IDOK);
    });
    ASSERT_EQ(IDOK, dialog.DoModal());
    EXPECT_EQ("C:\\typed.file", dialog.m_text);
}
