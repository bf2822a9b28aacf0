// The classic test frame shown at 640 x 480 under a running application object.
#pragma once
#include "classic_frame.h"
#include "classlib/win_app.h"
#include "registory/settings_store.h"

#include <gtest/gtest.h>

class ClassicFrameTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(frame.LoadFrame(IDR_TEST_CLASSIC, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE));
        frame.SetWindowPos(nullptr, 0, 0, 640, 480, SWP_NOZORDER | SWP_SHOWWINDOW);
        app.m_pMainWnd = &frame;
        app.PumpWaitingMessages();
    }
    void TearDown() override
    {
        if (frame.m_hWnd)
            frame.DestroyWindow();
        MSG m;
        while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
        }
    }
    // Where a child sits in the frame's client area.
    RECT place(CWnd& w)
    {
        RECT r;
        w.GetWindowRect(&r);
        frame.ScreenToClient(&r);
        return r;
    }
    // Types a line into the bar's box and presses Enter there.
    void enter(const std::string& line)
    {
        frame.calc.Edit().SetWindowText(line.c_str());
        frame.calc.Edit().SendMessage(WM_KEYDOWN, VK_RETURN, 1);
    }
    std::string box() { return static_cast<const char*>(frame.calc.Combo().GetWindowText()); }

    CWinApp app;
    CClassicTestFrame frame;
};
