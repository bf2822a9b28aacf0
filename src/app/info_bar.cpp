/*
 * Gives the status bar two layouts: one stretched pane while a menu prompt shows, or two panes
 * otherwise. In the two-pane layout, each idle update sends SBN_STATUS_TEXT to the owner and shows
 * the answer split in two.
 */
#include "app/info_bar.h"

#include "app/status_template.h"
#include "app/status_text_request.h"

void CInfoBar::SetLayout(bool one_pane, bool forced)
{
    // The GetCount() check makes the first call build the panes even when one_pane equals the
    // default.
    if (!forced && one_pane == m_one_pane && GetCount() > 0)
        return;
    m_one_pane = one_pane;
    const UINT separators[2] = {0, 0};
    if (one_pane) {
        SetIndicators(separators, 1);
        SetPaneInfo(0, 0, SBPS_STRETCH, 300);
    } else {
        SetIndicators(separators, 2);
        SetPaneInfo(0, 0, SBPS_STRETCH, 300);
        SetPaneInfo(1, 0, SBPS_STRETCH, 150);
    }
}

void CInfoBar::OnUpdateCmdUI(CWnd* target, bool disable_if_no_handler)
{
    CMFCStatusBar::OnUpdateCmdUI(target, disable_if_no_handler);
    if (m_one_pane || !m_hWnd)
        return;
    // The request is zeroed, so an owner that does not answer leaves the text empty and the panes
    // keep what they show.
    dovra::status_text_request request = {};
    request.header.hwndFrom = m_hWnd;
    request.header.idFrom = GetDlgCtrlID();
    request.header.code = dovra::SBN_STATUS_TEXT;
    HWND owner = GetOwnerHwnd();
    ::SendMessageA(owner, WM_NOTIFY, request.header.idFrom, reinterpret_cast<LPARAM>(&request.header));
    if (request.text.empty())
        return;
    std::pair<std::string, std::string> panes = dovra::split_status_text(request.text);
    // Both panes are rewritten only when either one's text changed, which avoids redrawing on
    // every idle pass.
    if (!(GetPaneText(0) == panes.first.c_str()) || !(GetPaneText(1) == panes.second.c_str())) {
        SetPaneText(0, panes.first.c_str(), TRUE);
        SetPaneText(1, panes.second.c_str(), TRUE);
    }
}
