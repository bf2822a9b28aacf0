#include "classlib/frame_wnd.h"

#include "classlib/cmd_ui.h"
#include "classlib/control_bar.h"
#include "classlib/resource.h"
#include "classlib/status_bar.h"
#include "classlib/toolbar.h"
#include "classlib/win_app.h"

#include <algorithm>

namespace {
const char frame_class_name[] = "classlib#Frame";
}

BEGIN_MESSAGE_MAP(CFrameWnd, CWnd)
    ON_WM_SIZE()
    ON_WM_SETFOCUS()
    ON_WM_INITMENUPOPUP()
    ON_MESSAGE(WM_MENUSELECT, OnMenuSelect)
    ON_MESSAGE(WM_SETMESSAGESTRING, OnSetMessageString)
    ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
    ON_COMMAND_EX(ID_VIEW_TOOLBAR, OnBarCheck)
    ON_COMMAND_EX(ID_VIEW_STATUS_BAR, OnBarCheck)
    ON_UPDATE_COMMAND_UI(ID_VIEW_TOOLBAR, OnUpdateControlBarMenu)
    ON_UPDATE_COMMAND_UI(ID_VIEW_STATUS_BAR, OnUpdateControlBarMenu)
END_MESSAGE_MAP()

// ---------------------------------------------------------------- creation

BOOL CFrameWnd::PreCreateWindow(CREATESTRUCTA& cs)
{
    // Runs only when no class was chosen: it registers the frame class and names it in cs.
    if (!cs.lpszClass) {
        WNDCLASSA wc = {};
        wc.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
        wc.lpfnWndProc = ::DefWindowProcA;
        wc.hInstance = resource_instance();
        wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        wc.lpszClassName = frame_class_name;
        if (!register_window_class(wc))
            return FALSE;
        cs.lpszClass = frame_class_name;
    }
    return TRUE;
}

BOOL CFrameWnd::LoadFrame(UINT resource_id, DWORD style, CWnd* parent, void*)
{
    m_nIDResource = resource_id;
    std::string title;
    load_resource_string(resource_id, title);
    HMENU menu = nullptr;
    // A menu is loaded only when a menu resource of this id exists; otherwise the frame has no
    // menu.
    if (find_resource(MAKEINTRESOURCEA(4) /* RT_MENU */, resource_id))
        menu = ::LoadMenuA(resource_instance(), MAKEINTRESOURCEA(resource_id));
    m_accelerators.Load(resource_id);
    if (!CreateEx(0, nullptr, title.c_str(), style, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                  parent ? parent->m_hWnd : nullptr, menu)) {
        // A menu that never got a window is destroyed here so it doesn't leak.
        if (menu && !m_hWnd)
            ::DestroyMenu(menu);
        return FALSE;
    }
    if (find_resource(MAKEINTRESOURCEA(14) /* RT_GROUP_ICON */, resource_id)) {
        const int sizes[2][2] = {{SM_CXICON, SM_CYICON}, {SM_CXSMICON, SM_CYSMICON}};
        // The same icon group is loaded twice: at the large system size for ICON_BIG and at the
        // small size for ICON_SMALL.
        for (int kind = 0; kind < 2; ++kind) {
            HANDLE icon = ::LoadImageA(resource_instance(), MAKEINTRESOURCEA(resource_id), IMAGE_ICON,
                                       GetSystemMetrics(sizes[kind][0]), GetSystemMetrics(sizes[kind][1]), 0);
            if (icon)
                SendMessage(WM_SETICON, kind == 0 ? ICON_BIG : ICON_SMALL, reinterpret_cast<LPARAM>(icon));
        }
    }
    RecalcLayout();
    return TRUE;
}

void CFrameWnd::PostNcDestroy()
{
    // The main window gone ends the program's message loop.
    CWinApp* app = AfxGetApp();
    // Only the application's main frame ends the loop, and m_pMainWnd stops pointing at a frame
    // whose window is gone.
    if (app && app->m_pMainWnd == this) {
        app->m_pMainWnd = nullptr;
        ::PostQuitMessage(0);
    }
}

// ---------------------------------------------------------------- view and bars

void CFrameWnd::AddControlBar(CControlBar* bar)
{
    // Null and duplicate bars are ignored, so each bar is placed once per layout pass.
    if (bar && std::find(m_bars.begin(), m_bars.end(), bar) == m_bars.end())
        m_bars.push_back(bar);
}

CControlBar* CFrameWnd::GetControlBar(UINT id) const
{
    for (CControlBar* bar : m_bars)
        if (bar->m_hWnd && static_cast<UINT>(bar->GetDlgCtrlID()) == id)
            return bar;
    return nullptr;
}

void CFrameWnd::ShowControlBar(CControlBar* bar, BOOL show, BOOL delay)
{
    if (!bar || !bar->m_hWnd)
        return;
    // Only the show state changes; the bar is not moved, sized or activated. The layout then
    // redistributes its room.
    bar->SetWindowPos(nullptr, 0, 0, 0, 0,
                      SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE |
                          (show ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
    if (delay)
        DelayRecalcLayout();
    else
        RecalcLayout();
}

CWnd* CFrameWnd::GetClientPane() const
{
    // If the view's window is gone, the child AFX_IDW_PANE_FIRST is used instead.
    if (m_view && m_view->m_hWnd)
        return m_view;
    HWND pane = m_hWnd ? ::GetDlgItem(m_hWnd, AFX_IDW_PANE_FIRST) : nullptr;
    return pane ? CWnd::FromHandle(pane) : nullptr;
}

CWnd* CFrameWnd::GetMessageBar() const
{
    return CWnd::FromHandlePermanent(::GetDlgItem(m_hWnd, AFX_IDW_STATUS_BAR));
}

void CFrameWnd::RecalcLayout()
{
    if (!m_hWnd)
        return;
    // Cleared first, so a layout delayed before this call doesn't run again at the next idle pass.
    m_layout_pending = false;
    RECT client;
    GetClientRect(&client);
    for (CControlBar* bar : m_bars)
        bar->Place(client);
    LayoutPanes(client);
    if (CWnd* pane = GetClientPane()) {
        // A small frame can leave the rectangle with negative height after the bars and panes; it
        // is clamped to zero height.
        if (client.bottom < client.top)
            client.bottom = client.top;
        pane->MoveWindow(client);
    }
}

void CFrameWnd::OnSize(UINT type, int, int)
{
    Default();
    // A minimized frame skips layout.
    if (type != SIZE_MINIMIZED)
        RecalcLayout();
}

void CFrameWnd::OnSetFocus(CWnd*)
{
    // Focus given to the frame passes on to the client pane so keystrokes reach it.
    if (CWnd* pane = GetClientPane())
        pane->SetFocus();
    else
        Default();
}

// ---------------------------------------------------------------- routing

BOOL CFrameWnd::OnCmdMsg(UINT id, int code, void* extra, void* handler_info)
{
    // The frame's own map, through CWnd, is tried only when the view doesn't handle the command.
    if (m_view && m_view->m_hWnd && m_view->OnCmdMsg(id, code, extra, handler_info))
        return TRUE;
    return CWnd::OnCmdMsg(id, code, extra, handler_info);
}

BOOL CFrameWnd::PreTranslateMessage(MSG* message)
{
    // Only keyboard messages are offered to the accelerator table.
    if (message->message >= WM_KEYFIRST && message->message <= WM_KEYLAST)
        return m_accelerators.Translate(m_hWnd, message);
    return FALSE;
}

BOOL CFrameWnd::OnNotify(WPARAM wp, LPARAM lp, LRESULT* result)
{
    NMHDR* header = reinterpret_cast<NMHDR*>(lp);
    // Toolbar tooltip requests are answered before normal notification routing.
    if (answer_toolbar_tooltip(header, result, false))
        return TRUE;
    return CWnd::OnNotify(wp, lp, result);
}

void CFrameWnd::OnInitMenuPopup(CMenu* popup, UINT, BOOL system_menu)
{
    if (!system_menu)
        CCmdUI::UpdateMenu(this, *popup, true);
}

// ---------------------------------------------------------------- status bar messages

CString CFrameWnd::GetCommandPrompt(UINT id)
{
    std::string text;
    load_resource_string(id, text);
    // For "Open a file\nOpen" the prompt is "Open a file". With no line break, npos keeps the
    // whole string.
    size_t end = text.find('\n');
    return CString(text.substr(0, end).c_str());
}

CString CFrameWnd::GetCommandTip(UINT id)
{
    std::string text;
    load_resource_string(id, text);
    size_t end = text.find('\n');
    // The same string gives the tip "Open"; a string with no line break has no tip.
    return CString(end == std::string::npos ? "" : text.substr(end + 1).c_str());
}

void CFrameWnd::SetMessageText(const char* text)
{
    // wParam 0 tells OnSetMessageString to take its text from lParam.
    SendMessage(WM_SETMESSAGESTRING, 0, reinterpret_cast<LPARAM>(text ? text : ""));
}

void CFrameWnd::SetMessageText(UINT string_id)
{
    SendMessage(WM_SETMESSAGESTRING, string_id);
}

LRESULT CFrameWnd::OnMenuSelect(WPARAM wp, LPARAM lp)
{
    UINT item = LOWORD(wp);
    UINT flags = HIWORD(wp);
    // The item is in the low word and the flags in the high word. Flags of 0xFFFF with a null menu
    // mean the menu closed. Separators, submenus and system-menu items clear the text.
    if (flags == 0xFFFF && lp == 0)
        m_nIDTracking = AFX_IDS_IDLEMESSAGE; // the menu closed
    else if (flags & (MF_SEPARATOR | MF_POPUP | MF_SYSMENU))
        m_nIDTracking = 0;
    else
        m_nIDTracking = item;
    if (m_nIDTracking)
        SendMessage(WM_SETMESSAGESTRING, m_nIDTracking);
    else
        SetMessageText("");
    // The system's own handling still runs.
    return Default();
}

LRESULT CFrameWnd::OnSetMessageString(WPARAM wp, LPARAM lp)
{
    auto* bar = dynamic_cast<CStatusBar*>(GetMessageBar());
    if (!bar)
        return 0;
    // A nonzero wParam is a string id, and its prompt is shown; a zero wParam shows lParam as
    // text, with null counting as empty.
    CString text = wp ? GetCommandPrompt(static_cast<UINT>(wp))
                      : CString(lp ? reinterpret_cast<const char*>(lp) : "");
    bar->SetPaneText(0, text, TRUE);
    return 0;
}

LRESULT CFrameWnd::OnIdleUpdateCmdUI(WPARAM, LPARAM)
{
    // A layout delayed by DelayRecalcLayout or ShowControlBar runs here, before the bars take
    // their command states.
    if (m_layout_pending)
        RecalcLayout();
    OnUpdateControlBars();
    return 0;
}

// ---------------------------------------------------------------- bar toggles

BOOL CFrameWnd::OnBarCheck(UINT id)
{
    CControlBar* bar = GetControlBar(id);
    if (!bar)
        return FALSE;
    // A shown bar hides and a hidden one shows, and the layout follows at once.
    ShowControlBar(bar, !bar->IsShown(), FALSE);
    return TRUE;
}

void CFrameWnd::OnUpdateControlBarMenu(CCmdUI* ui)
{
    CControlBar* bar = GetControlBar(ui->m_nID);
    if (!bar) {
        // With no bar of this id, routing goes on so another handler can set the item's state.
        ui->ContinueRouting();
        return;
    }
    ui->SetCheck(bar->IsShown() ? 1 : 0);
}

void CFrameWnd::OnUpdateControlBars()
{
    // Bars whose window isn't created yet are skipped.
    for (CControlBar* bar : m_bars)
        if (bar->m_hWnd)
            bar->OnUpdateCmdUI(this, true);
}
