/*
 * Hosts a header control above a tree control whose rows carry tab-separated column texts, and
 * keeps the two in step. OnCreate makes both children. Each header width change runs
 * UpdateColumns: it reads the widths, hands them to the tree, clamps the scroll position and moves
 * both children. The tree paints its rows itself, and a post-paint custom-draw pass then paints
 * over each row with dividers and the further column texts. Horizontal scrolling shifts both
 * children left by m_scroll_offset. The tree's notifications reach the parent as the container's
 * own.
 */
#include "mfc/tree_control/column_tree_wnd.h"

#include "classlib/resource.h"
#include "mfc/list_control/popup_menu_ui.h"
#include "mfc/tree_control/column_text.h"

#include <algorithm>
#include <shlwapi.h>

namespace tarno {
namespace mfc {
namespace tree_control {

namespace {

// The same name is registered in Create and then passed to CreateEx.
const char column_tree_class[] = "tarno#ColumnTree";
// Pixels moved by one arrow click of the horizontal scroll bar in OnHScroll.
const int line_step = 15;
// Added to a measured widest text, both for a divider double click and in WidenColumnFor.
const int divider_margin = 20;
// Between a further column's text and its divider.
const int cell_right_gap = 2;

// The font the tree's rows are drawn in.
HGDIOBJ row_font(CColumnTreeCtrl& tree)
{
    HFONT font = tree.GetFont();
    // With no font set on the tree, the stock GUI font is used so that measuring and drawing still
    // agree.
    return font ? static_cast<HGDIOBJ>(font) : ::GetStockObject(DEFAULT_GUI_FONT);
}

// A device context of the tree with the rows' font selected, for measuring texts.
// A text of single-byte characters is measured from a table of their advances,
// read once, so that measuring every row of a large struct at each step stays
// cheap; a text with double-byte characters is measured by the font.
class row_text_dc {
public:
    // m_dc is declared before m_old, so the DC exists before the font is selected into it; the
    // destructor puts the old font back.
    explicit row_text_dc(CColumnTreeCtrl& tree) : m_dc(&tree), m_old(m_dc.SelectObject(row_font(tree)))
    {
        // If the advance table cannot be read, m_table stays false and every text is measured by
        // GetTextExtent.
        m_table = ::GetCharWidth32A(m_dc, 0, 255, m_advance) != FALSE;
        for (int c = 0; c < 256; ++c)
            m_lead[c] = ::IsDBCSLeadByte(static_cast<BYTE>(c)) != FALSE;
    }
    ~row_text_dc() { m_dc.SelectObject(m_old); }
    row_text_dc(const row_text_dc&) = delete;
    row_text_dc& operator=(const row_text_dc&) = delete;

    int width(const std::string& text)
    {
        int sum = 0;
        for (unsigned char c : text) {
            // For "abc" the result is the sum of three table advances; at the first lead byte the
            // whole text is measured by the font instead.
            if (!m_table || m_lead[c])
                return m_dc.GetTextExtent(text.c_str(), static_cast<int>(text.size())).cx;
            sum += m_advance[c];
        }
        return sum;
    }
    // The header height in OnCreate is derived from this row height.
    int height() { return m_dc.GetTextExtent("A", 1).cy; }

private:
    CClientDC m_dc;
    HGDIOBJ m_old;
    bool m_table = false;
    INT m_advance[256] = {};
    bool m_lead[256] = {};
};

// Common controls 6 draw themed headers, taller and with a wider text inset.
bool common_controls_themed()
{
    // Only an already loaded comctl32 is queried; if it is not loaded, the header counts as
    // unthemed.
    HMODULE module = ::GetModuleHandleA("comctl32.dll");
    if (!module)
        return false;
    auto get_version = reinterpret_cast<DLLGETVERSIONPROC>(::GetProcAddress(module, "DllGetVersion"));
    if (!get_version)
        return false;
    DLLVERSIONINFO info = {};
    info.cbSize = sizeof info;
    // Only a major version of 6 or above counts as themed.
    return SUCCEEDED(get_version(&info)) && info.dwMajorVersion > 5;
}

} // namespace

// Both the ANSI and the wide header notifications are mapped to the same handlers, so either form
// the header sends is handled.
BEGIN_MESSAGE_MAP(CColumnTreeWnd, CWnd)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_ERASEBKGND()
    ON_WM_HSCROLL()
    ON_WM_INITMENUPOPUP()
    ON_NOTIFY(HDN_ITEMCHANGEDA, column_header_id, OnHeaderItemChanged)
    ON_NOTIFY(HDN_ITEMCHANGEDW, column_header_id, OnHeaderItemChanged)
    ON_NOTIFY(HDN_DIVIDERDBLCLICKA, column_header_id, OnHeaderDividerDblClick)
    ON_NOTIFY(HDN_DIVIDERDBLCLICKW, column_header_id, OnHeaderDividerDblClick)
    ON_NOTIFY(NM_CUSTOMDRAW, column_tree_id, OnTreeCustomDraw)
END_MESSAGE_MAP()

// --- creation

BOOL CColumnTreeWnd::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id, DWORD ex_style)
{
    // The class uses DefWindowProcA; MFC's CreateEx ties the new window to this CWnd so the
    // message map still applies.
    WNDCLASSA window_class = {};
    window_class.style = CS_DBLCLKS;
    window_class.lpfnWndProc = ::DefWindowProcA;
    window_class.hInstance = ::GetModuleHandleA(nullptr);
    window_class.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
    window_class.lpszClassName = column_tree_class;
    if (!register_window_class(window_class))
        return FALSE;
    // WS_HSCROLL is always added because this window, not the tree, scrolls sideways.
    return CWnd::CreateEx(ex_style, column_tree_class, "", style | WS_CHILD | WS_HSCROLL, rect, parent, id);
}

int CColumnTreeWnd::OnCreate(LPCREATESTRUCTA cs)
{
    if (CWnd::OnCreate(cs) == -1)
        return -1;
    // Both children start empty; the UpdateColumns call at the end of OnCreate sizes them through
    // RepositionControls.
    const RECT none = {0, 0, 0, 0};
    const DWORD tree_style = WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT |
                             TVS_EDITLABELS | TVS_DISABLEDRAGDROP | TVS_SHOWSELALWAYS | TVS_NOTOOLTIPS |
                             TVS_FULLROWSELECT | TVS_NOHSCROLL;
    if (!m_tree.CreateEx(0, WC_TREEVIEWA, "", tree_style, none, this, column_tree_id))
        return -1;
    if (!m_header.CreateEx(0, WC_HEADERA, "", WS_CHILD | WS_VISIBLE | HDS_FULLDRAG, none, this, column_header_id))
        return -1;
    // The header shares the tree's font, so its height and the row text measure alike.
    m_header.SetFont(m_tree.GetFont());

    const bool themed = common_controls_themed();
    // Worked example: text height 16 gives 16 + 3 + 4 = 23 when themed, or 20 when unthemed.
    m_header_height = row_text_dc(m_tree).height() + (themed ? 3 : 0) + 4;
    m_text_inset = themed ? 9 : 6;
    m_scroll_offset = 0;
    // At creation the header has no items, so the widths are empty and the total width is 0.
    UpdateColumns();
    return 0;
}

// --- columns

void CColumnTreeWnd::UpdateColumns()
{
    // Header_GetItemCount gives -1 on failure; the next line clamps that to no columns.
    const int count = m_header.GetSafeHwnd() ? Header_GetItemCount(m_header.GetSafeHwnd()) : 0;
    m_widths.resize(count < 0 ? 0 : count, 0);
    m_total_width = 0;
    for (int i = 0; i < count; ++i) {
        HDITEMA item = {};
        item.mask = HDI_WIDTH;
        // If reading an item fails, the column keeps its earlier width, or 0 when resize has just
        // added it.
        if (::SendMessageA(m_header.GetSafeHwnd(), HDM_GETITEMA, i, reinterpret_cast<LPARAM>(&item)))
            m_widths[i] = item.cxy;
        m_total_width += m_widths[i];
    }
    // The first column's width is passed on its own because that column holds the tree's label.
    m_tree.SetColumns(m_widths.empty() ? 0 : m_widths[0], m_total_width, m_widths);
    // The scroller is updated first because it clamps m_scroll_offset, and RepositionControls then
    // places the children at that offset.
    UpdateScroller();
    RepositionControls();
}

int CColumnTreeWnd::MeasureColumn(int column)
{
    HWND tree = m_tree.GetSafeHwnd();
    row_text_dc dc(m_tree);
    const int indent = TreeView_GetIndent(tree);
    const bool lines_at_root = (m_tree.GetStyle() & TVS_LINESATROOT) != 0;

    // Walks with an explicit stack. Only the first root and its subtree are visited, and only down
    // through expanded items.
    int widest = 0;
    // (item, depth) pairs still to measure: the first root and the children of
    // every expanded item below it.
    std::vector<std::pair<HTREEITEM, int>> pending;
    if (HTREEITEM root = TreeView_GetRoot(tree))
        pending.emplace_back(root, 0);
    while (!pending.empty()) {
        const HTREEITEM item = pending.back().first;
        const int depth = pending.back().second;
        pending.pop_back();

        const std::vector<std::string> parts = split_columns(m_tree.GetRowText(item));
        int width = 0;
        if (column >= 0 && column < static_cast<int>(parts.size()))
            width = dc.width(parts[column]);
        if (column == 0) {
            TVITEMA tv = {};
            tv.mask = TVIF_HANDLE | TVIF_IMAGE;
            tv.hItem = item;
            ::SendMessageA(tree, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&tv));
            // Worked example: indent 19, depth 2 and TVS_LINESATROOT give 19 * 3 = 57 before the
            // text; an image adds another 19.
            width += indent * (depth + (lines_at_root ? 1 : 0));
            if (tv.iImage >= 0)
                width += indent;
        }
        widest = std::max(widest, width);

        // Children of collapsed items are not drawn, so they are not measured either.
        if (TreeView_GetItemState(tree, item, TVIS_EXPANDED) & TVIS_EXPANDED)
            for (HTREEITEM child = TreeView_GetChild(tree, item); child; child = TreeView_GetNextSibling(tree, child))
                pending.emplace_back(child, depth + 1);
    }
    // Worked example: a widest text of 140 gives 160.
    return widest + divider_margin;
}

int CColumnTreeWnd::CellTextWidth(int column) const
{
    if (column < 1 || column >= static_cast<int>(m_widths.size()))
        return 0;
    // Worked example: width 100, inset 6 and gap 2 leave 92 pixels for the text.
    return m_widths[column] - m_text_inset - cell_right_gap;
}

void CColumnTreeWnd::WidenColumnFor(int column, const std::vector<std::string>& texts)
{
    if (column < 1 || column >= static_cast<int>(m_widths.size()) || texts.empty())
        return;
    int widest = 0;
    {
        row_text_dc dc(m_tree);
        for (const std::string& text : texts)
            widest = std::max(widest, dc.width(text));
    }
    // The column is never narrowed; it widens only when some text exceeds the room it has now.
    if (widest <= CellTextWidth(column))
        return;
    HDITEMA item = {};
    item.mask = HDI_WIDTH;
    item.cxy = widest + divider_margin;
    // The header tells us (HDN_ITEMCHANGED), and the columns follow.
    ::SendMessageA(m_header.GetSafeHwnd(), HDM_SETITEMA, column, reinterpret_cast<LPARAM>(&item));
}

// --- notifications

BOOL CColumnTreeWnd::OnNotify(WPARAM wp, LPARAM lp, LRESULT* result)
{
    // Mapped handlers such as the tree's custom draw get the first chance at each notification.
    if (CWnd::OnNotify(wp, lp, result))
        return TRUE;
    NMHDR* header = reinterpret_cast<NMHDR*>(lp);
    // Only notifications from the tree are passed on to the parent; header notifications are not.
    if (header->idFrom != column_tree_id || header->hwndFrom != m_tree.GetSafeHwnd())
        return FALSE;
    HWND parent = ::GetParent(m_hWnd);
    if (!parent)
        return FALSE;
    // The parent sees this window and its control ID as the sender. The fields are put back
    // afterwards because the tree still owns the structure.
    header->hwndFrom = m_hWnd;
    header->idFrom = static_cast<UINT_PTR>(GetDlgCtrlID());
    *result = ::SendMessageA(parent, WM_NOTIFY, header->idFrom, lp);
    header->hwndFrom = m_tree.GetSafeHwnd();
    header->idFrom = column_tree_id;
    return TRUE;
}

void CColumnTreeWnd::OnHeaderItemChanged(NMHDR*, LRESULT* result)
{
    UpdateColumns();
    m_tree.Invalidate();
    *result = 0;
}

void CColumnTreeWnd::OnHeaderDividerDblClick(NMHDR* header, LRESULT* result)
{
    // Setting the width makes the header send HDN_ITEMCHANGED, which runs OnHeaderItemChanged and
    // thus UpdateColumns.
    const int column = reinterpret_cast<NMHEADERA*>(header)->iItem;
    HDITEMA item = {};
    item.mask = HDI_WIDTH;
    item.cxy = MeasureColumn(column);
    ::SendMessageA(m_header.GetSafeHwnd(), HDM_SETITEMA, column, reinterpret_cast<LPARAM>(&item));
    *result = 0;
}

void CColumnTreeWnd::OnInitMenuPopup(CMenu* popup, UINT, BOOL system_menu)
{
    if (!system_menu && popup)
        list_control::UpdatePopupMenuUI(this, popup->GetSafeHmenu());
}

// --- painting

BOOL CColumnTreeWnd::OnEraseBkgnd(CDC*)
{
    // Nothing is erased here because the header and the tree fill the client area, which avoids
    // flicker.
    return TRUE;
}

void CColumnTreeWnd::OnTreeCustomDraw(NMHDR* header, LRESULT* result)
{
    NMTVCUSTOMDRAW* draw = reinterpret_cast<NMTVCUSTOMDRAW*>(header);
    switch (draw->nmcd.dwDrawStage) {
    // Asks for a notification for each item.
    case CDDS_PREPAINT:
        *result = CDRF_NOTIFYITEMDRAW;
        return;
    // Asks for a post-paint notification for each item, so the columns are drawn over the tree's
    // own painting.
    case CDDS_ITEMPREPAINT:
        *result = CDRF_NOTIFYPOSTPAINT;
        return;
    case CDDS_ITEMPOSTPAINT:
        DrawItemColumns(draw);
        *result = CDRF_DODEFAULT;
        return;
    default:
        *result = CDRF_DODEFAULT;
        return;
    }
}

void CColumnTreeWnd::DrawItemColumns(NMTVCUSTOMDRAW* draw)
{
    const RECT item_rect = draw->nmcd.rc;
    // An empty rect, or no header columns, leaves the tree's own drawing as it is.
    if (::IsRectEmpty(&item_rect) || m_widths.empty())
        return;
    HWND tree = m_tree.GetSafeHwnd();
    HTREEITEM item = reinterpret_cast<HTREEITEM>(draw->nmcd.dwItemSpec);
    HDC dc = draw->nmcd.hdc;
    const int column0 = m_widths[0];

    // The tree has drawn the whole row as its label: clear it.
    RECT label = {};
    // TRUE gives the rect of the label text only; the label holds the whole tab-joined row, which
    // gets cleared here.
    TreeView_GetItemRect(tree, item, &label, TRUE);
    RECT erase = label;
    erase.left = std::min<LONG>(label.left, column0 - 1);
    ::FillRect(dc, &erase, ::GetSysColorBrush(COLOR_WINDOW));

    // Column dividers and the line under the row.
    int right = 0;
    // Dividers sit at the running sums: widths 120 and 80 give edges at 120 and 200.
    for (int width : m_widths) {
        right += width;
        RECT edge = {item_rect.left, item_rect.top, right, item_rect.bottom};
        ::DrawEdge(dc, &edge, BDR_SUNKENINNER, BF_RIGHT);
    }
    RECT bottom = {item_rect.left, item_rect.top, right - 1, item_rect.bottom};
    ::DrawEdge(dc, &bottom, BDR_SUNKENINNER, BF_BOTTOM);

    // The tree may have put its own font back by now: draw, as MeasureColumn
    // measured, in the tree's font.
    const HGDIOBJ old_font = ::SelectObject(dc, row_font(m_tree));
    const std::vector<std::string> parts = split_columns(m_tree.GetRowText(item));
    const bool full_row = (m_tree.GetStyle() & TVS_FULLROWSELECT) != 0;

    // Column 0: the label with the selection colour and the focus rectangle.
    SIZE extent = {};
    ::GetTextExtentPoint32A(dc, parts[0].c_str(), static_cast<int>(parts[0].size()), &extent);
    RECT text0 = label;
    // Worked example: label.left 40, text width 50 and column0 120 give min(94, 116) = 94.
    text0.right = std::min<LONG>(label.left + extent.cx + 4, column0 - 4);
    RECT highlight = text0;
    if (full_row) {
        highlight.left = std::min<LONG>(label.left, column0 - 1);
        // With full-row select the highlight runs from the label to the last divider.
        highlight.right = m_total_width - 1;
    }
    if (!::IsRectEmpty(&highlight)) {
        // The background is filled only when custom draw supplied a colour other than the window
        // colour, as it does for a selected item.
        if (draw->clrTextBk != ::GetSysColor(COLOR_WINDOW)) {
            const COLORREF old = ::SetBkColor(dc, draw->clrTextBk);
            ::ExtTextOutA(dc, 0, 0, ETO_OPAQUE, &highlight, nullptr, 0, nullptr);
            ::SetBkColor(dc, old);
        }
        if (draw->nmcd.uItemState & CDIS_FOCUS)
            ::DrawFocusRect(dc, &highlight);
    }
    const int old_mode = ::SetBkMode(dc, TRANSPARENT);
    const COLORREF old_color = ::SetTextColor(dc, draw->clrText);
    ::InflateRect(&text0, -2, -1);
    const UINT format = DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX;
    ::DrawTextA(dc, parts[0].c_str(), static_cast<int>(parts[0].size()), &text0, format);

    // Further columns: plain text, or the selection's text colour across a selected row.
    ::SetTextColor(dc, full_row ? draw->clrText : ::GetSysColor(COLOR_WINDOWTEXT));
    int left = column0;
    for (size_t column = 1; column < m_widths.size(); ++column) {
        // A row with fewer parts than columns leaves the remaining cells blank, but their left
        // edges still advance.
        if (column < parts.size()) {
            // Worked example: left 120, inset 6, width 80 and gap 2 give a cell from 126 to 198.
            RECT cell = {left + m_text_inset, item_rect.top + 1, left + m_widths[column] - cell_right_gap,
                         item_rect.bottom - 1};
            ::DrawTextA(dc, parts[column].c_str(), static_cast<int>(parts[column].size()), &cell, format);
        }
        left += m_widths[column];
    }
    ::SetTextColor(dc, old_color);
    ::SetBkMode(dc, old_mode);
    ::SelectObject(dc, old_font);
}

// --- layout and scrolling

void CColumnTreeWnd::UpdateScroller()
{
    RECT client = {};
    GetClientRect(&client);
    const int page = client.right - client.left;
    // Worked example: total 500 and page 300 make 200 the last position, so an offset of 250
    // becomes 200.
    const int last = std::max(0, m_total_width - page);
    m_scroll_offset = std::max(0, std::min(m_scroll_offset, last));
    SCROLLINFO info = {};
    info.cbSize = sizeof info;
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    info.nMin = 0;
    info.nMax = m_total_width;
    info.nPage = static_cast<UINT>(page);
    info.nPos = m_scroll_offset;
    SetScrollInfo(SB_HORZ, &info, TRUE);
}

void CColumnTreeWnd::RepositionControls()
{
    if (!m_tree.GetSafeHwnd() || !m_header.GetSafeHwnd())
        return;
    // An open label edit is ended before the tree moves under it.
    m_tree.CancelEdit();
    RECT client = {};
    GetClientRect(&client);
    int width = client.right - client.left;
    // Widening by the offset keeps the right edges at the client's right edge: client 300 and
    // offset 200 give width 500 placed at -200.
    if (m_total_width > width)
        width += m_scroll_offset;
    const int height = client.bottom - client.top;
    m_header.MoveWindow(-m_scroll_offset, 0, width, m_header_height);
    // A client shorter than the header leaves the tree 0 high, not negative.
    m_tree.MoveWindow(-m_scroll_offset, m_header_height, width, std::max(0, height - m_header_height));
}

void CColumnTreeWnd::OnSize(UINT, int, int)
{
    UpdateScroller();
    RepositionControls();
}

void CColumnTreeWnd::OnHScroll(UINT code, UINT, CWnd*)
{
    RECT client = {};
    GetClientRect(&client);
    const int page = client.right - client.left;
    int position = m_scroll_offset;
    switch (code) {
    case SB_LINELEFT:
        position -= line_step;
        break;
    case SB_LINERIGHT:
        position += line_step;
        break;
    case SB_PAGELEFT:
        position -= page;
        break;
    case SB_PAGERIGHT:
        position += page;
        break;
    case SB_THUMBTRACK:
        // Only the track position is used; SB_THUMBPOSITION, SB_ENDSCROLL and any other code fall
        // to the default and change nothing.
        position = GetScrollTrackPos(SB_HORZ);
        break;
    case SB_LEFT:
        position = 0;
        break;
    case SB_RIGHT:
        position = m_total_width - page;
        break;
    default:
        return;
    }
    // When the total width fits in the page, the upper bound is negative and the position ends at
    // 0.
    position = std::max(0, std::min(position, m_total_width - page));
    // An unchanged position skips the relayout, which would otherwise also end any label edit.
    if (position == m_scroll_offset)
        return;
    m_scroll_offset = position;
    UpdateScroller();
    RepositionControls();
}

} // namespace tree_control
} // namespace mfc
} // namespace tarno
