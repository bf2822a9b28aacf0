// The real main frame, made as start-up makes it, with the view's questions
// answered by a script: the fixture of the frame and view tests.
#pragma once
#include "app/app_resource.h"
#include "app/main_frame.h"
#include "app/settings_keys.h"
#include "classlib/win_app.h"
#include "registory/settings_store.h"

#include "console_prompted.h"
#include "recording_prompt.h"
#include "test_support.h"

#include <gtest/gtest.h>
#include <shlobj.h>

#include <cstring>
#include <deque>
#include <string>
#include <vector>

// The value the frame's Palette pane shows in the row of that name.
inline std::string palette_value(CMainFrame& frame, const char* row)
{
    auto& list = frame.m_wndPalette.m_list;
    for (int i = 0; i < list.GetItemCount(); ++i)
        if (list.GetItemText(i, 0) == CString(row))
            return static_cast<const char*>(list.GetItemText(i, 1));
    return "(no row)";
}

// A drop as the shell builds it: DROPFILES and the ANSI paths, each ended by a
// zero, the list by another zero. The receiver frees it with DragFinish.
inline HDROP make_drop(const std::vector<std::string>& paths)
{
    std::string list;
    for (const std::string& p : paths)
        list += p + '\0';
    list += '\0';
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(DROPFILES) + list.size());
    auto* drop = static_cast<DROPFILES*>(GlobalLock(block));
    drop->pFiles = sizeof(DROPFILES);
    drop->fWide = FALSE;
    std::memcpy(reinterpret_cast<char*>(drop) + sizeof(DROPFILES), list.data(), list.size());
    GlobalUnlock(block);
    return static_cast<HDROP>(block);
}

class MainFrameTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ini = dir.file("dovra2.ini");
        tarno::registory::settings_open(ini, dovra::settings_section);
        dovra::define_settings_keys(GetModuleHandleA(nullptr));
    }
    void TearDown() override
    {
        close_frame();
        MSG m;
        while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
        }
        tarno::registory::settings_close();
    }
    void open(const std::vector<std::string>& args)
    {
        std::vector<const char*> argv = {"dovra2.exe"};
        for (const std::string& a : args)
            argv.push_back(a.c_str());
        frame = new CMainFrame;
        frame->m_options.parse(static_cast<int>(argv.size()), argv.data());
        prompt = new recording_prompt;
        prompt->answers = answers;
        frame->m_wndView.m_prompt.reset(prompt);
        frame->m_wndView.m_start_instance = [this](const std::string& arguments) {
            started.push_back(arguments);
            return true;
        };
        app.m_pMainWnd = frame;
        ASSERT_TRUE(frame->LoadFrame(IDR_MAINFRAME, WS_OVERLAPPEDWINDOW));
        frame->ShowWindow(SW_SHOW);
        app.PumpWaitingMessages();
        // Scripts' output captured from now on holds nothing of the console's.
        wait_console_prompted(app, *frame);
    }
    void close_frame()
    {
        if (frame && frame->m_hWnd)
            frame->DestroyWindow();
        delete frame;
        frame = nullptr;
    }
    std::string title() { return static_cast<const char*>(frame->GetWindowText()); }
    std::string pane(int i) { return static_cast<const char*>(frame->m_wndStatusBar.GetPaneText(i)); }
    CChildView& view() { return frame->m_wndView; }

    testing_support::temp_dir dir;
    std::string ini;
    CWinAppEx app;
    CMainFrame* frame = nullptr;
    recording_prompt* prompt = nullptr;
    std::deque<dovra::prompt_answer> answers;
    std::vector<std::string> started; // arguments of the processes the view would start
};
