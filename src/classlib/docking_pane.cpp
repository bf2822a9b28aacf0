/*
 * Docks panes in one panel along the bottom of a CFrameWndEx. The frame creates the panel on first
 * request, and each CDockablePane is made as the panel's child and registers with it; showing a
 * pane gives it a tab. The panel keeps m_panes in docking order, m_tabs_shown for panes that have
 * a tab, and m_active for the one pane it displays. Activate hides the previous pane and carries
 * the focus over. The panel hides itself once no tab remains and asks the frame to lay out again,
 * and LayoutPanes takes the panel's height off the bottom of the frame's client area.
 */
#include "classlib/docking_pane.h"

#include "classlib/control_bar.h"
#include "classlib/frame_wnd.h"
#include "classlib/resource.h"
#include "classlib/toolbar.h"

#include <algorithm>

namespace {

const char pane_class_name[] = "classlib#Pane";
const char panel_class_name[] = "classlib#DockPanel";
const UINT panel_id = 0xE8F0;
const UINT tab_control_id = 1;
const UINT close_button_id = 2;
const int close_button_width = 18;


// True when window or any of its descendants has the focus; false for a null window.
bool holds_focus(HWND window)
{
    HWND focus = ::GetFocus();
    return window && focus && (focus == window || ::IsChild(window, focus));
}

bool register_class(const char* name, HBRUSH background, HCURSOR cursor)
{
    WNDCLASSA wc = {};
    // CS_DBLCLKS lets windows of these classes receive double-click messages.
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = ::DefWindowProcA;
    wc.hInstance = resource_instance();
    wc.hCursor = cursor;
    wc.hbrBackground = background;
    wc.lpszClassName = name;
    return register_window_class(wc);
}

} // namespace

// ---------------------------------------------------------------- pane

BEGIN_MESSAGE_MAP(CDockablePane, CWnd)
    ON_WM_SIZE()
    ON_WM_SETFOCUS()
END_MESSAGE_MAP()

CDockablePane::~CDockablePane()
{
    // The panel must forget this pane before it is destroyed, or m_panes, m_tabs_shown and
    // m_active would keep a dangling pointer.
    if (m_panel)
        m_panel->RemovePane(this);
    if (m_hWnd)
        DestroyWindow();
}

BOOL CDockablePane::Create(const char* caption, CWnd* frame, const RECT& rect, BOOL, UINT id, DWORD style)
{
    auto* docking = dynamic_cast<CFrameWndEx*>(frame);
    // Fails unless frame is a CFrameWndEx whose dock panel exists or can be created; the pane's
    // parent window is the panel, not the frame.
    if (!docking || !register_class(pane_class_name, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1),
                                    ::LoadCursor(nullptr, IDC_ARROW)))
        return FALSE;
    CDockPanel* panel = docking->GetDockPanel();
    if (!panel)
        return FALSE;
    // Hidden until docked: the panel decides which pane shows.
    DWORD window_style = (style & ~WS_VISIBLE) | WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
    if (!CWnd::CreateEx(0, pane_class_name, caption, window_style, rect, panel, id))
        return FALSE;
    m_panel = panel;
    panel->AddPane(this);
    return TRUE;
}

void CDockablePane::SetIcon(HICON icon, BOOL big)
{
    // Only the small icon is remembered in m_icon; the big one is only passed to the window.
    if (!big)
        m_icon = icon;
    if (m_hWnd)
        SendMessage(WM_SETICON, big ? ICON_BIG : ICON_SMALL, reinterpret_cast<LPARAM>(icon));
}

void CDockablePane::ShowPane(BOOL show, BOOL, BOOL activate)
{
    if (m_panel)
        m_panel->ShowPane(this, show != FALSE, activate != FALSE);
}

BOOL CDockablePane::IsVisible() const
{
    // A pane counts as visible only when both its own window and the panel's window have
    // WS_VISIBLE.
    return m_hWnd && m_panel && m_panel->m_hWnd && (GetStyle() & WS_VISIBLE) &&
           (m_panel->GetStyle() & WS_VISIBLE);
}

CWnd* CDockablePane::GetDockingFrame() const
{
    // The panel's parent is the frame, so a docked pane reaches the frame through it.
    return m_panel ? m_panel->GetParent() : GetParent();
}

void CDockablePane::AddBar(CControlBar* bar)
{
    // Null and already known bars are ignored.
    if (bar && std::find(m_bars.begin(), m_bars.end(), bar) == m_bars.end())
        m_bars.push_back(bar);
}

// Fills in the sender fields of header, or of a blank one, and sends WM_NOTIFY to the frame. A
// caller's hwndFrom, idFrom and code are overwritten. The result is 0 when there is no frame
// window.
LRESULT CDockablePane::NotifyFrame(UINT code, NMHDR* header)
{
    NMHDR plain = {};
    if (!header)
        header = &plain;
    header->hwndFrom = m_hWnd;
    header->idFrom = static_cast<UINT_PTR>(GetDlgCtrlID());
    header->code = code;
    CWnd* frame = GetDockingFrame();
    if (!frame || !frame->m_hWnd)
        return 0;
    return frame->SendMessage(WM_NOTIFY, header->idFrom, reinterpret_cast<LPARAM>(header));
}

BOOL CDockablePane::OnNotify(WPARAM wp, LPARAM lp, LRESULT* result)
{
    // A command string without a line break is its own tooltip here.
    if (answer_toolbar_tooltip(reinterpret_cast<NMHDR*>(lp), result, true))
        return TRUE;
    return CWnd::OnNotify(wp, lp, result);
}

void CDockablePane::OnSize(UINT type, int, int)
{
    // Default runs first, and a minimized pane is not laid out again.
    Default();
    if (type != SIZE_MINIMIZED)
        AdjustLayout();
}

void CDockablePane::OnSetFocus(CWnd*)
{
    // The focus goes on to the pane's first control that takes it.
    for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        LONG style = ::GetWindowLongA(child, GWL_STYLE);
        // Hidden, disabled or non-tab-stop controls are passed over; if none qualifies, the focus
        // stays on the pane itself.
        if ((style & WS_VISIBLE) && (style & WS_TABSTOP) && !(style & WS_DISABLED)) {
            ::SetFocus(child);
            return;
        }
    }
}

// ---------------------------------------------------------------- panel

BEGIN_MESSAGE_MAP(CDockPanel, CWnd)
    ON_WM_SIZE()
    ON_WM_PAINT()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_MOUSEMOVE()
    ON_MESSAGE(WM_SETCURSOR, OnSetCursor)
END_MESSAGE_MAP()

CDockPanel::~CDockPanel()
{
    // Panes that outlive the panel must not call RemovePane on it from their destructors.
    for (CDockablePane* pane : m_panes)
        pane->m_panel = nullptr;
    if (m_hWnd)
        DestroyWindow();
    // The image list is destroyed only after the window, and with it the tab control that uses the
    // list.
    if (m_icons)
        ImageList_Destroy(m_icons);
}

BOOL CDockPanel::Create(CWnd* frame)
{
    if (!register_class(panel_class_name, reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1),
                        ::LoadCursor(nullptr, IDC_ARROW)))
        return FALSE;
    // Created with zero size and without WS_VISIBLE; ShowPane shows the panel with its first tab,
    // and the frame's layout gives it its place.
    RECT empty = {0, 0, 0, 0};
    if (!CWnd::CreateEx(0, panel_class_name, nullptr, WS_CHILD | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, empty, frame,
                        panel_id))
        return FALSE;
    if (!m_tab_control.CreateEx(0, WC_TABCONTROLA, nullptr,
                                WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | TCS_BOTTOM | TCS_FOCUSNEVER, empty, this,
                                tab_control_id))
        return FALSE;
    m_tab_control.SetFont(static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT)));
    int icon = GetSystemMetrics(SM_CXSMICON);
    // Images are small-icon sized; the list starts with room for 4 and grows by 4.
    m_icons = ImageList_Create(icon, icon, ILC_COLOR32 | ILC_MASK, 4, 4);
    m_tab_control.SendMessage(TCM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(m_icons));
    // U+00D7 in code page 932.
    if (!m_close.CreateEx(0, "BUTTON", "\x81\x7E", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON | BS_FLAT, empty, this,
                          close_button_id))
        return FALSE;
    m_close.SetFont(static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT)));
    return TRUE;
}

void CDockPanel::AddPane(CDockablePane* pane)
{
    if (pane && std::find(m_panes.begin(), m_panes.end(), pane) == m_panes.end())
        m_panes.push_back(pane);
}

void CDockPanel::RemovePane(CDockablePane* pane)
{
    m_panes.erase(std::remove(m_panes.begin(), m_panes.end(), pane), m_panes.end());
    // Its images stay in the list unused: another pane at the same address gets its own.
    m_tab_icons.erase(std::remove_if(m_tab_icons.begin(), m_tab_icons.end(),
                                     [pane](const tab_icon& known) { return known.pane == pane; }),
                      m_tab_icons.end());
    // Read before m_tabs_shown loses the pane, so the tab items are rebuilt only when they
    // actually change.
    bool had_tab = HasTab(pane);
    m_tabs_shown.erase(std::remove(m_tabs_shown.begin(), m_tabs_shown.end(), pane), m_tabs_shown.end());
    // The pointer is only dropped; no other pane is activated here.
    if (m_active == pane)
        m_active = nullptr;
    if (had_tab && m_hWnd)
        RebuildTabs();
}

CDockablePane* CDockPanel::GetTabPane(int index) const
{
    // Out-of-range indices, including -1 for no selection, give nullptr.
    return index >= 0 && index < GetTabCount() ? m_tabs_shown[index] : nullptr;
}

bool CDockPanel::HasTab(const CDockablePane* pane) const
{
    return std::find(m_tabs_shown.begin(), m_tabs_shown.end(), pane) != m_tabs_shown.end();
}

void CDockPanel::ShowPane(CDockablePane* pane, bool show, bool activate)
{
    // Panes not added to this panel are ignored.
    if (!pane || std::find(m_panes.begin(), m_panes.end(), pane) == m_panes.end())
        return;
    bool was_shown = (GetStyle() & WS_VISIBLE) != 0;
    if (show) {
        if (!HasTab(pane)) {
            // Tabs keep the docking order whatever order they come back in.
            std::vector<CDockablePane*> tabs;
            // Panes A, B and C docked in that order with only C shown: showing A gives tabs A, C.
            for (CDockablePane* p : m_panes)
                if (p == pane || HasTab(p))
                    tabs.push_back(p);
            m_tabs_shown.swap(tabs);
        }
        RebuildTabs();
        // The first pane shown always becomes active, while a later one takes over only with
        // activate. Calling Activate(m_active) still reselects the active pane's tab after
        // RebuildTabs cleared all items.
        if (activate || !m_active)
            Activate(pane);
        else
            Activate(m_active);
    } else {
        if (!HasTab(pane))
            return;
        m_tabs_shown.erase(std::find(m_tabs_shown.begin(), m_tabs_shown.end(), pane));
        // Only the active pane needs hiding here, since Activate already hid any pane that stopped
        // being active.
        if (m_active == pane) {
            m_active = nullptr;
            // A hidden window keeps the focus and swallows the keys: the frame
            // passes it on to its view.
            if (holds_focus(pane->m_hWnd))
                GetParent()->SetFocus();
            pane->ShowWindow(SW_HIDE);
        }
        RebuildTabs();
        // The next active pane is the first remaining tab, or none.
        Activate(m_active ? m_active : (m_tabs_shown.empty() ? nullptr : m_tabs_shown.front()));
    }
    // The panel's visibility follows whether any tab remains; the frame lays out again only when
    // that changes, that is, on the first tab shown or the last one hidden.
    bool shown = !m_tabs_shown.empty();
    if (shown != was_shown) {
        // SW_SHOWNA shows the panel without taking the activation from the frame.
        ShowWindow(shown ? SW_SHOWNA : SW_HIDE);
        FrameLayout();
    }
}

void CDockPanel::CloseActivePane()
{
    if (m_active)
        m_active->ShowPane(FALSE, FALSE, FALSE);
}

void CDockPanel::Activate(CDockablePane* pane)
{
    bool had_focus = false;
    // had_focus moves the focus from the old pane to the new one; when there is no new pane the
    // frame takes it, so the hidden window does not keep it.
    if (m_active && m_active != pane && m_active->m_hWnd) {
        had_focus = holds_focus(m_active->m_hWnd);
        if (had_focus && !pane)
            GetParent()->SetFocus();
        m_active->ShowWindow(SW_HIDE);
    }
    m_active = pane;
    if (!pane)
        return;
    auto at = std::find(m_tabs_shown.begin(), m_tabs_shown.end(), pane);
    m_tab_control.SendMessage(TCM_SETCURSEL, static_cast<WPARAM>(at - m_tabs_shown.begin()));
    // Laid out before it is shown, so the pane appears in its place.
    Layout();
    if (!(pane->GetStyle() & WS_VISIBLE))
        pane->ShowWindow(SW_SHOW);
    if (had_focus)
        pane->SetFocus();
    // Repaints the caption strip with the new pane's caption.
    InvalidateRect(nullptr);
}

// Caches one image per pane and icon pair. A changed icon adds a new image and leaves the old one
// unused. -1 means the tab shows no image.
int CDockPanel::TabImage(const CDockablePane* pane)
{
    HICON icon = pane->GetIcon();
    if (!icon || !m_icons)
        return -1;
    for (const tab_icon& known : m_tab_icons)
        if (known.pane == pane && known.icon == icon)
            return known.image;
    int image = ImageList_AddIcon(m_icons, icon);
    if (image >= 0)
        m_tab_icons.push_back({pane, icon, image});
    return image;
}

void CDockPanel::RebuildTabs()
{
    m_tab_control.SendMessage(TCM_DELETEALLITEMS);
    for (size_t i = 0; i < m_tabs_shown.size(); ++i) {
        CDockablePane* pane = m_tabs_shown[i];
        CString caption = pane->GetCaption();
        TCITEMA item = {};
        item.mask = TCIF_TEXT | TCIF_IMAGE;
        // The text is read during TCM_INSERTITEMA, which returns inside this iteration while
        // caption still lives.
        item.pszText = const_cast<char*>(static_cast<const char*>(caption));
        item.iImage = TabImage(pane);
        m_tab_control.SendMessage(TCM_INSERTITEMA, i, reinterpret_cast<LPARAM>(&item));
    }
}

// Never more than half the available height: m_height 300 within 400 pixels gives 200, and a
// negative available gives 0.
int CDockPanel::HeightWithin(int available) const
{
    int height = std::min(m_height, available / 2);
    return height < 0 ? 0 : height;
}

void CDockPanel::FrameLayout()
{
    // Nothing happens unless the parent is a CFrameWnd.
    if (auto* frame = dynamic_cast<CFrameWnd*>(GetParent()))
        frame->RecalcLayout();
}

void CDockPanel::Layout()
{
    if (!m_hWnd)
        return;
    RECT client;
    GetClientRect(&client);
    int width = client.right;
    int top = splitter_height + caption_height;
    // From the top down: the splitter strip, then the caption strip with the close button at its
    // right, then the active pane, with the tab control at the bottom. bottom is kept at or below
    // top, so a short panel gives the pane zero height rather than a negative one.
    int bottom = std::max(top, static_cast<int>(client.bottom) - tab_height);
    m_close.MoveWindow(width - close_button_width - 2, splitter_height + 1, close_button_width, caption_height - 2);
    m_tab_control.MoveWindow(0, bottom, width, tab_height);
    if (m_active)
        m_active->MoveWindow(0, top, width, bottom - top);
}

void CDockPanel::OnSize(UINT, int, int)
{
    Default();
    Layout();
    InvalidateRect(nullptr);
}

void CDockPanel::OnPaint()
{
    CPaintDC dc(this);
    RECT client;
    GetClientRect(&client);
    // The splitter strip is drawn as a raised edge; dragging it resizes the panel.
    RECT bar = {0, 0, client.right, splitter_height};
    ::DrawEdge(dc.GetSafeHdc(), &bar, EDGE_RAISED, BF_RECT | BF_MIDDLE);
    // The caption area stops short of the close button, so the text never runs under it.
    RECT caption = {0, splitter_height, client.right - close_button_width - 4, splitter_height + caption_height};
    ::FillRect(dc.GetSafeHdc(), &caption, ::GetSysColorBrush(COLOR_BTNFACE));
    if (m_active) {
        CString text = m_active->GetCaption();
        // The previous font is selected back before the paint DC is released.
        HGDIOBJ old = ::SelectObject(dc.GetSafeHdc(), ::GetStockObject(DEFAULT_GUI_FONT));
        ::SetBkMode(dc.GetSafeHdc(), TRANSPARENT);
        ::SetTextColor(dc.GetSafeHdc(), ::GetSysColor(COLOR_BTNTEXT));
        caption.left += 4;
        ::DrawTextA(dc.GetSafeHdc(), text, -1, &caption, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS);
        ::SelectObject(dc.GetSafeHdc(), old);
    }
}

BOOL CDockPanel::OnNotify(WPARAM wp, LPARAM lp, LRESULT* result)
{
    NMHDR* header = reinterpret_cast<NMHDR*>(lp);
    if (header->hwndFrom == m_tab_control.GetSafeHwnd() && header->code == TCN_SELCHANGE) {
        // The tab items were inserted in m_tabs_shown order, so the selected index maps straight
        // to its pane.
        int index = static_cast<int>(m_tab_control.SendMessage(TCM_GETCURSEL));
        if (CDockablePane* pane = GetTabPane(index))
            Activate(pane);
        *result = 0;
        return TRUE;
    }
    return CWnd::OnNotify(wp, lp, result);
}

BOOL CDockPanel::OnCommand(WPARAM wp, LPARAM lp)
{
    // Only a click on the panel's own close button is taken here; other commands go on to CWnd.
    if (reinterpret_cast<HWND>(lp) == m_close.GetSafeHwnd() && HIWORD(wp) == BN_CLICKED) {
        CloseActivePane();
        return TRUE;
    }
    return CWnd::OnCommand(wp, lp);
}

// ---------------------------------------------------------------- splitter

void CDockPanel::OnLButtonDown(UINT, CPoint point)
{
    // Only a press in the splitter strip starts a drag; m_drag_offset keeps where within the strip
    // it was grabbed.
    if (point.y >= splitter_height)
        return;
    m_dragging = true;
    m_drag_offset = point.y;
    // With the capture, moves and the release arrive even when the pointer leaves the panel.
    SetCapture();
}

void CDockPanel::OnMouseMove(UINT, CPoint point)
{
    if (!m_dragging)
        return;
    RECT panel;
    GetWindowRect(&panel);
    // The bottom edge stays; the top follows the pointer.
    int top = panel.top + point.y - m_drag_offset;
    int height = static_cast<int>(panel.bottom) - top;
    // Example: a panel spanning screen y 500 to 700, grabbed at y 3, with the pointer now at
    // client y -47, gives top 500 - 47 - 3 = 450 and height 250. The height never drops below the
    // fixed strips plus 20 pixels, and HeightWithin later caps it at half the frame.
    m_height = std::max(height, splitter_height + caption_height + tab_height + 20);
    // The frame places the panel through LayoutPanes, which applies the new m_height.
    FrameLayout();
}

void CDockPanel::OnLButtonUp(UINT, CPoint)
{
    if (m_dragging) {
        m_dragging = false;
        ReleaseCapture();
    }
}

LRESULT CDockPanel::OnSetCursor(WPARAM wp, LPARAM)
{
    POINT p;
    ::GetCursorPos(&p);
    ScreenToClient(&p);
    // wp is the window under the pointer, so the resize cursor shows only over the panel's own
    // splitter strip, not over its children; TRUE stops further cursor handling.
    if (reinterpret_cast<HWND>(wp) == m_hWnd && p.y < splitter_height) {
        ::SetCursor(::LoadCursor(nullptr, IDC_SIZENS));
        return TRUE;
    }
    return Default();
}

// ---------------------------------------------------------------- docking frame

CDockPanel* CFrameWndEx::GetDockPanel()
{
    // The panel is made on first request, and only once the frame's window exists; a failed
    // creation is tried again at the next call.
    if (!m_dock_panel.m_hWnd && (!m_hWnd || !m_dock_panel.Create(this)))
        return nullptr;
    return &m_dock_panel;
}

BOOL CFrameWndEx::DockPane(CDockablePane* pane)
{
    CDockPanel* panel = GetDockPanel();
    // Only a pane created for this frame's panel can be docked; docking shows it and makes it
    // active.
    if (!panel || !pane || pane->GetPanel() != panel)
        return FALSE;
    pane->ShowPane(TRUE, FALSE, TRUE);
    return TRUE;
}

void CFrameWndEx::LayoutPanes(RECT& client)
{
    // A hidden or not yet created panel takes no space.
    if (!m_dock_panel.m_hWnd || !(m_dock_panel.GetStyle() & WS_VISIBLE))
        return;
    // The panel's height comes off the bottom of client, which the rest of the layout then uses.
    int height = m_dock_panel.HeightWithin(client.bottom - client.top);
    client.bottom -= height;
    m_dock_panel.MoveWindow(client.left, client.bottom, client.right - client.left, height);
}

void CFrameWndEx::OnUpdateControlBars()
{
    CFrameWnd::OnUpdateControlBars();
    if (!m_dock_panel.m_hWnd)
        return;
    // Bars inside visible panes get command UI updates with the frame as target, and buttons with
    // no handler are disabled.
    for (CDockablePane* pane : m_dock_panel.Panes())
        if (pane->IsVisible())
            for (CControlBar* bar : pane->Bars())
                if (bar->m_hWnd)
                    bar->OnUpdateCmdUI(this, true);
}
