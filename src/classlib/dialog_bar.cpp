/*
 * Builds a control bar from a dialog template and gives it dialog behaviour. On WM_INITDIALOG,
 * OnInitDialog loads the controls through UpdateData(FALSE) and DoDataExchange. Commands the bar
 * does not handle go on to the docking frame. Keyboard and mouse input for its own controls goes
 * to IsDialogMessage after the control bar's own pre-translation. CalcFixedLayout starts from the
 * window size recorded at creation and widens it to the frame's client width when stretched.
 */
#include "classlib/dialog_bar.h"

#include "classlib/cmd_ui.h"

BOOL CDialogBar::Create(CWnd* parent, UINT template_id, UINT style, UINT id)
{
    if (!parent || !parent->m_hWnd)
        return FALSE;
    take_bar_style(style);
    if (!create_dialog_window(template_id, parent->m_hWnd))
        return FALSE;
    ::SetWindowLongA(m_hWnd, GWL_ID, static_cast<LONG>(id));
    RECT rect;
    GetWindowRect(&rect);
    // The freshly made window has the template's size, recorded here for CalcFixedLayout.
    m_sizeDefault = CSize(rect.right - rect.left, rect.bottom - rect.top);
    ModifyStyle(0, WS_CLIPSIBLINGS);
    // The frame gives the bar its place at the next layout.
    SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    join_frame();
    return TRUE;
}

BOOL CDialogBar::UpdateData(BOOL save)
{
    CDataExchange dx(this, save);
    DoDataExchange(&dx);
    return dx.failed() ? FALSE : TRUE;
}

BOOL CDialogBar::OnInitDialog()
{
    UpdateData(FALSE);
    return TRUE;
}

BOOL CDialogBar::OnWndMsg(UINT message, WPARAM wp, LPARAM lp, LRESULT* result)
{
    if (message == WM_INITDIALOG) {
        *result = OnInitDialog();
        return TRUE;
    }
    return CControlBar::OnWndMsg(message, wp, lp, result);
}

BOOL CDialogBar::OnCommand(WPARAM wp, LPARAM lp)
{
    if (CControlBar::OnCommand(wp, lp))
        return TRUE;
    // What the bar does not handle is the frame's, as if the frame held the controls.
    CWnd* frame = GetDockingFrame();
    return frame && frame->m_hWnd ? frame->OnCommand(wp, lp) : FALSE;
}

CSize CDialogBar::CalcFixedLayout(BOOL stretch, BOOL)
{
    CSize size = m_sizeDefault;
    CWnd* frame = GetDockingFrame();
    if (stretch && frame) {
        RECT client;
        frame->GetClientRect(&client);
        size.cx = client.right - client.left;
    }
    return size;
}

int CDialogBar::CalcHeight(int)
{
    return CalcFixedLayout(TRUE, TRUE).cy;
}

void CDialogBar::OnUpdateCmdUI(CWnd* target, bool disable_if_no_handler)
{
    CCmdUI state;
    for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        state.m_nID = static_cast<UINT>(::GetDlgCtrlID(child));
        // Ids 0 and 0xFFFF are skipped and get no update.
        if (state.m_nID == 0 || state.m_nID == 0xFFFF)
            continue;
        state.m_pOther = CWnd::FromHandle(child);
        // The WM_GETDLGCODE answer decides whether the control is a button; only buttons may be
        // disabled for lacking a handler.
        bool button = (::SendMessageA(child, WM_GETDLGCODE, 0, 0) & DLGC_BUTTON) != 0;
        state.DoUpdate(target, disable_if_no_handler && button);
    }
}

BOOL CDialogBar::PreTranslateMessage(MSG* message)
{
    if (CControlBar::PreTranslateMessage(message))
        return TRUE;
    UINT m = message->message;
    bool input = (m >= WM_KEYFIRST && m <= WM_KEYLAST) || (m >= WM_MOUSEFIRST && m <= WM_MOUSELAST);
    // Only input aimed at the bar's own child controls goes to IsDialogMessage; input for other
    // windows is left alone.
    return input && ::IsChild(m_hWnd, message->hwnd) && ::IsDialogMessageA(m_hWnd, message);
}
