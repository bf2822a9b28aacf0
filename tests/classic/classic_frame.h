// A classic frame for the tests and the demo: colour toolbar, calculator bar under
// it, status bar, and a splitter as the client holding a recording window that
// stands in for the view above a plain second pane. Enter in the bar carries out
// its line on the recording view; failed calculations are recorded instead of
// shown in a message box.
#pragma once
#include "classic/calc_bar.h"
#include "classic/calc_commands.h"
#include "classic/classic_resource.h"
#include "classic_test_resource.h"
#include "classlib/frame_wnd.h"
#include "classlib/status_bar.h"
#include "mfc/split_control/split_ctrl.h"
#include "mfc/toolbar_control/color_toolbar.h"
#include "xdata/xdt_mem.h"

#include <string>
#include <vector>

// Records the view messages it gets, with the bytes or text they point to.
class CRecordingView : public CWnd {
public:
    std::vector<std::string> messages;

    LRESULT WindowProc(UINT message, WPARAM wp, LPARAM lp) override
    {
        char text[64];
        switch (message) {
        case 0x560:
            snprintf(text, sizeof text, "jump %u %x", static_cast<unsigned>(wp), static_cast<unsigned>(lp));
            messages.push_back(text);
            return 0;
        case 0x565: {
            auto* bytes = reinterpret_cast<tarno::xdata::XDtMem*>(lp);
            std::string found = "find";
            for (unsigned i = 0; i < bytes->GetSize(); ++i) {
                snprintf(text, sizeof text, " %02x", bytes->GetData()[i]);
                found += text;
            }
            messages.push_back(found);
            return 0;
        }
        case 0x566:
            messages.push_back(std::string("text ") + reinterpret_cast<const char*>(lp));
            return 0;
        case 0x567:
            snprintf(text, sizeof text, "select %x %x", static_cast<unsigned>(wp), static_cast<unsigned>(lp));
            messages.push_back(text);
            return 0;
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(m_hWnd, &ps);
            RECT r;
            GetClientRect(&r);
            FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
            const char label[] = "view";
            TextOutA(dc, 4, 4, label, sizeof label - 1);
            EndPaint(m_hWnd, &ps);
            return 0;
        }
        }
        return CWnd::WindowProc(message, wp, lp);
    }
};

class CClassicTestFrame : public CFrameWnd {
public:
    CClassicTestFrame() : split(1) {}

    tarno::mfc::toolbar_control::CColorToolBar toolbar;
    CCalcBar calc;
    CStatusBar status;
    tarno::mfc::split_control::CSplitCtrl split;
    CRecordingView view;
    CRecordingView second;

    std::vector<std::string> errors;     // texts of failed calculations
    std::vector<UINT> prompts;           // WM_SETMESSAGESTRING string ids, in order
    std::vector<WPARAM> split_sizes;     // WM_SPLIT_SIZE
    int toolbar_mode = 1;

protected:
    int OnCreate(LPCREATESTRUCTA cs)
    {
        if (CFrameWnd::OnCreate(cs) == -1)
            return -1;
        if (!split.Create(this))
            return -1;
        RECT empty = {0, 0, 0, 0};
        if (!view.CreateEx(0, nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_BORDER, empty, &split, 99) ||
            !second.CreateEx(WS_EX_CLIENTEDGE, nullptr, nullptr, WS_CHILD | WS_VISIBLE, empty, &split, 100))
            return -1;
        split.SetPane(&view, true, true);
        split.SetPane(&second, false, true);
        split.SetSplitPos(175);
        split.SetActivePane(true);
        if (!toolbar.CreateEx(this, TBSTYLE_FLAT,
                              WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP | CBRS_BORDER_BOTTOM | CBRS_TOOLTIPS | CBRS_FLYBY,
                              RECT{0, 0, 0, 0}, AFX_IDW_TOOLBAR) ||
            !toolbar.LoadColorToolBar(IDR_TEST_CLASSIC, toolbar_mode))
            return -1;
        if (!calc.Create(this, IDD_CALC_BAR, CBRS_ALIGN_TOP, ID_VIEW_CALC_BAR))
            return -1;
        calc.m_focus_target = &view;
        if (!status.Create(this, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_BOTTOM | CBRS_BORDER_TOP, AFX_IDW_STATUS_BAR))
            return -1;
        const UINT panes[2] = {0, 0};
        status.SetIndicators(panes, 2);
        return 0;
    }
    void OnCalcEnter()
    {
        dovra::carry_out_calc_bar_line(calc, view.m_hWnd, [this](const std::string& text) { errors.push_back(text); });
    }
    LRESULT OnSetMessageString(WPARAM wp, LPARAM lp)
    {
        prompts.push_back(static_cast<UINT>(wp));
        return CFrameWnd::OnSetMessageString(wp, lp);
    }
    LRESULT OnSplitSize(WPARAM wp, LPARAM)
    {
        split_sizes.push_back(wp);
        return 0;
    }
    void OnNothing() {}

    DECLARE_MESSAGE_MAP()
};
