/*
 * Builds the status bar on the system status control. The pane list (id, style, width, text) is
 * kept in m_panes and pushed to the control. apply_parts turns the widths into right edges and
 * runs after each layout change and on WM_SIZE, then sends every text again. OnUpdateCmdUI walks
 * the panes that have nonzero ids through status_cmd_ui, so update handlers can set a pane's text
 * or blank it.
 */
#include "classlib/status_bar.h"

#include "classlib/cmd_ui.h"

namespace {

// An indicator pane's state: its text (enabled) or nothing (disabled).
class status_cmd_ui : public CCmdUI {
public:
    explicit status_cmd_ui(CStatusBar& bar) : bar_(bar) {}
    void Enable(BOOL on) override
    {
        // Disabling blanks the pane at once; enabling leaves the text for a SetText call to fill.
        m_bEnableChanged = true;
        m_bEnabled = on != FALSE;
        if (!on)
            bar_.SetPaneText(m_nIndex, "", TRUE);
    }
    // Check and radio states mean nothing for a text pane, so they are ignored.
    void SetCheck(int) override {}
    void SetRadio(BOOL) override {}
    void SetText(const char* text) override { bar_.SetPaneText(m_nIndex, text, TRUE); }

private:
    CStatusBar& bar_;
};

} // namespace

BEGIN_MESSAGE_MAP(CStatusBar, CControlBar)
    ON_WM_SIZE()
END_MESSAGE_MAP()

BOOL CStatusBar::Create(CWnd* parent, DWORD style, UINT id)
{
    // The frame places the bar: it must not align itself to the frame's edge.
    DWORD window_style = take_bar_style(style) | CCS_NOPARENTALIGN | CCS_NORESIZE | WS_CHILD;
    // The size at creation does not matter: apply_parts lays out the parts again when the bar
    // receives WM_SIZE.
    RECT empty = {0, 0, 0, 0};
    if (!CWnd::CreateEx(0, STATUSCLASSNAMEA, nullptr, window_style, empty, parent, id))
        return FALSE;
    join_frame();
    return TRUE;
}

BOOL CStatusBar::SetIndicators(const UINT* ids, int count)
{
    m_panes.clear();
    for (int i = 0; i < count; ++i)
        m_panes.push_back({ids ? ids[i] : 0, i + 1 == count ? SBPS_STRETCH : SBPS_NORMAL, 100, CString()});
    apply_parts();
    return TRUE;
}

void CStatusBar::SetPaneInfo(int index, UINT id, UINT style, int width)
{
    if (index < 0 || index >= GetCount())
        return;
    m_panes[index].id = id;
    m_panes[index].style = style;
    // A negative width is clamped to 0.
    m_panes[index].width = width < 0 ? 0 : width;
    apply_parts();
}

UINT CStatusBar::GetItemID(int index) const
{
    return index >= 0 && index < GetCount() ? m_panes[index].id : 0;
}

BOOL CStatusBar::SetPaneText(int index, const char* text, BOOL update)
{
    if (index < 0 || index >= GetCount())
        return FALSE;
    m_panes[index].text = text ? text : "";
    // Without a window only the stored text changes; apply_parts sends it once the control exists.
    if (m_hWnd) {
        SendMessage(SB_SETTEXTA, index, reinterpret_cast<LPARAM>(static_cast<const char*>(m_panes[index].text)));
        if (update)
            UpdateWindow();
    }
    return TRUE;
}

CString CStatusBar::GetPaneText(int index) const
{
    return index >= 0 && index < GetCount() ? m_panes[index].text : CString();
}

std::vector<int> CStatusBar::GetPaneEdges() const
{
    int n = static_cast<int>(SendMessage(SB_GETPARTS));
    // A failed or empty query gives an empty vector.
    std::vector<int> edges(n > 0 ? n : 0);
    if (n > 0)
        SendMessage(SB_GETPARTS, n, reinterpret_cast<LPARAM>(edges.data()));
    return edges;
}

void CStatusBar::apply_parts()
{
    if (!m_hWnd)
        return;
    RECT client;
    GetClientRect(&client);
    int total = client.right - client.left;
    int fixed = 0, stretch = 0;
    for (const pane& p : m_panes)
        (p.style & SBPS_STRETCH ? stretch : fixed) += p.width;
    // The spare width is what the fixed and stretch widths leave; it never goes below zero.
    int spare = total - fixed - stretch;
    if (spare < 0)
        spare = 0;
    std::vector<int> edges;
    int x = 0;
    for (const pane& p : m_panes) {
        int width = p.width;
        if ((p.style & SBPS_STRETCH) && stretch > 0) {
            // Stretch panes split the spare width by their share of the stretch total, computed in
            // 64 bits; for example, a 50 fixed pane and two 100 stretch panes in a 400 bar leave
            // 150 spare, so each stretch pane gets 75 more.
            int extra = static_cast<int>(static_cast<long long>(spare) * p.width / stretch);
            width += extra;
        }
        x += width;
        edges.push_back(x);
    }
    if (!edges.empty())
        edges.back() = -1; // the last pane runs to the bar's end
    // With no panes the control still gets one part spanning the whole bar.
    if (edges.empty())
        edges.push_back(-1);
    SendMessage(SB_SETPARTS, edges.size(), reinterpret_cast<LPARAM>(edges.data()));
    // Every stored text is sent again after the parts are set, so the texts survive a layout
    // change.
    for (size_t i = 0; i < m_panes.size(); ++i)
        SendMessage(SB_SETTEXTA, i, reinterpret_cast<LPARAM>(static_cast<const char*>(m_panes[i].text)));
    Invalidate();
}

void CStatusBar::OnSize(UINT, int, int)
{
    // The control does its own sizing first; the parts are then recomputed for the new width.
    Default();
    apply_parts();
}

void CStatusBar::OnUpdateCmdUI(CWnd* target, bool disable_if_no_handler)
{
    status_cmd_ui state(*this);
    state.m_nIndexMax = GetCount();
    for (state.m_nIndex = 0; state.m_nIndex < state.m_nIndexMax; ++state.m_nIndex) {
        state.m_nID = m_panes[state.m_nIndex].id;
        // Id 0 marks a free-text separator, which gets no update call.
        if (state.m_nID)
            state.DoUpdate(target, disable_if_no_handler);
    }
}

int CStatusBar::CalcHeight(int)
{
    // The control's own height for its font: what it takes when it sizes itself.
    HDC dc = ::GetDC(m_hWnd);
    HFONT font = GetFont();
    HGDIOBJ old = font ? ::SelectObject(dc, font) : nullptr;
    TEXTMETRICA metrics = {};
    ::GetTextMetricsA(dc, &metrics);
    if (old)
        ::SelectObject(dc, old);
    ::ReleaseDC(m_hWnd, dc);
    int borders[3] = {0, 0, 0};
    SendMessage(SB_GETBORDERS, 0, reinterpret_cast<LPARAM>(borders));
    // borders[1] is the vertical border; the height is the font's cell height, plus top and bottom
    // borders, plus 6.
    return metrics.tmHeight + 2 * borders[1] + 6;
}
