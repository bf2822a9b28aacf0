// Layout, scrolling, caret and painting of the hex view.
#include "mfc/dovra_wnd/dovra_wnd.h"

#include "mfc/dovra_wnd/char_text.h"
#include "mfc/dovra_wnd/view_arithmetic.h"
#include "classlib/resource.h"
#include "mfc/dovra_wnd/command_ids.h"
#include "misc/charset.h"

#include <imm.h>

#include <algorithm>
#include <cstdio>

namespace tarno {
namespace mfc {
namespace dovra_wnd {

namespace {

const char disabled_text_ja[] = "\x8E\x67\x97\x70\x95\x73\x89\xC2"; // 使用不可

void fill(HDC dc, const RECT& rc, COLORREF color)
{
    // An opaque empty text is the cheapest solid fill.
    SetBkColor(dc, color);
    // ETO_OPAQUE fills rc with the background colour just set. The DC keeps that background colour
    // afterwards.
    ExtTextOutA(dc, 0, 0, ETO_OPAQUE, &rc, "", 0, nullptr);
}

// Gives one scroll bar the range 0..max, the page and the position, but returns early when the bar
// already holds exactly those values.
void set_scroll_bar(HWND hwnd, int bar, int max, UINT page, int position)
{
    SCROLLINFO now = {};
    now.cbSize = sizeof now;
    now.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    // nMin has to be 0 as well, since the settings written below always start the range at 0.
    if (::GetScrollInfo(hwnd, bar, &now) && now.nMin == 0 && now.nMax == max && now.nPage == page &&
        now.nPos == position)
        return;
    SCROLLINFO si = {};
    si.cbSize = sizeof si;
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    si.nMax = max;
    si.nPage = page;
    si.nPos = position;
    ::SetScrollInfo(hwnd, bar, &si, TRUE);
}

void line(HDC dc, int x1, int y1, int x2, int y2)
{
    MoveToEx(dc, x1, y1, nullptr);
    LineTo(dc, x2, y2);
}

} // namespace

view_layout CDovraWnd::Layout() const
{
    view_layout l;
    l.char_width = m_char_width;
    l.line_height = m_line_height;
    l.line_spacing = m_line_spacing;
    l.left_margin = m_left_margin;
    l.top_margin = m_top_margin;
    l.group_gap = m_group_gap;
    l.char_gap = m_char_gap;
    l.columns = m_columns;
    // A group size of 0 or less becomes 1, so divisions by the group size stay defined.
    l.group_size = m_group_size > 0 ? static_cast<unsigned>(m_group_size) : 1;
    l.rows = m_rows;
    l.address_shown = m_address_shown;
    l.chars_shown = m_chars_shown;
    l.address_digits = m_address_digits;
    l.page_digits = m_page_digits;
    return l;
}

// ---- font and layout ----

void CDovraWnd::ApplyFont()
{
    // Rebuilds the font from the face and size, moves the cursor to the first cell and reapplies
    // the edit mode, all even without a window. Everything after the window check needs a window.
    HWND hwnd = GetSafeHwnd();
    m_font.DeleteObject();
    m_font.CreatePointFont(m_font_size, m_font_face.GetString());
    m_cursor.SetIndex(0, false);
    Notify(HVN_CURSOR_MOVED);
    SetEditMode(m_edit_mode);
    if (!hwnd) return;
    SetWindowLongA(hwnd, GWL_STYLE, GetWindowLongA(hwnd, GWL_STYLE) | WS_CLIPSIBLINGS);
    // The accelerator table is loaded once, on the first call made with a window.
    if (!m_accelerators)
        m_accelerators = LoadAcceleratorsA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDR_HV_COMMANDS));
    HDC dc = GetDC(hwnd);
    HGDIOBJ old = SelectObject(dc, static_cast<HFONT>(m_font));
    TEXTMETRICA tm;
    GetTextMetricsA(dc, &tm);
    SelectObject(dc, old);
    ReleaseDC(hwnd, dc);
    // The line height adds internal leading to the font height. The char width is kept at least 1
    // because layouts multiply and divide by it.
    m_line_height = tm.tmHeight + tm.tmInternalLeading;
    m_char_width = tm.tmAveCharWidth > 0 ? tm.tmAveCharWidth : 1;
    RecalcLayout();
}

void CDovraWnd::RecalcLayout()
{
    HWND hwnd = GetSafeHwnd();
    if (!hwnd) return;
    RECT client;
    ::GetClientRect(hwnd, &client);
    const unsigned old_rows = m_rows;
    // Rows are fitted to the client height, bounded by what the data capacity can fill.
    SetGeometry(m_columns, Layout().FitRows(client.bottom, m_data->GetCapacity()));
    m_total_width = Layout().TotalWidth();
    m_client_width = client.right;
    // This keeps blank space from showing past the right end: with total 600, client 400 and
    // position 300, the position becomes 200. A position of 0 is never changed.
    if (m_horz_position != 0 && m_total_width - m_horz_position < m_client_width)
        m_horz_position = std::max(0, m_total_width - m_client_width);
    // The horizontal page follows every resize; an immediate repaint only when rows changed.
    UpdateScrollBars(m_rows != old_rows);
}

void CDovraWnd::UpdateScrollBars(bool repaint)
{
    HWND hwnd = GetSafeHwnd();
    if (!hwnd) return;
    UpdateCaret();
    const unsigned used = m_data->GetSize();
    // The vertical maximum is the last row holding data. 100 bytes in 16 columns give 99 / 16 = 6,
    // that is rows 0..6. The page is m_rows and the position is the top row.
    const unsigned columns = m_columns ? m_columns : 1;
    // Redrawing a bar is costly: set only what changed.
    set_scroll_bar(hwnd, SB_VERT, used ? static_cast<int>((used - 1) / columns) : 0, m_rows,
                   static_cast<int>(m_top / columns));
    // The horizontal bar counts pixels: the range is the total width and the page is the client
    // width.
    set_scroll_bar(hwnd, SB_HORZ, m_total_width, static_cast<UINT>(std::max(0, m_client_width)), m_horz_position);
    if (repaint) ::UpdateWindow(hwnd);
}

void CDovraWnd::UpdateCaret()
{
    HWND hwnd = GetSafeHwnd();
    // The caret is handled only while this window has the focus.
    if (!hwnd || ::GetFocus() != hwnd) return;
    const view_layout l = Layout();
    // In the hex pane the low nibble sits one char width to the right, so column 3 on its low
    // nibble is at CellX(3) + cw. In the character pane the caret stands at CharX.
    int x = m_cursor_pane == 0 ? l.CellX(m_cursor.column) + (m_cursor.low_nibble ? m_char_width : 0)
                               : l.CharX(m_cursor.column);
    m_caret_x = x - m_horz_position;
    m_caret_y = l.RowTop(m_cursor.row);
    ::SetCaretPos(m_caret_x, m_caret_y);
    unsigned index = m_cursor.Index();
    // The previous cell is rebuilt from the stored previous row and column. Invalidating both
    // moves the second-cursor marking painted in PaintView.
    unsigned previous = m_cursor.previous_row * m_cursor.columns + m_cursor.previous_column;
    InvalidateRange(index, index);
    InvalidateRange(previous, previous);
    // The IME composition window follows the caret, so composed text appears at the cursor.
    if (HIMC imc = ImmGetContext(hwnd)) {
        COMPOSITIONFORM form = {};
        form.dwStyle = CFS_POINT;
        form.ptCurrentPos.x = m_caret_x;
        form.ptCurrentPos.y = m_caret_y;
        ImmSetCompositionWindow(imc, &form);
        ImmReleaseContext(hwnd, imc);
    }
}

int CDovraWnd::CaretWidth() const
{
    // Insert mode shows a thin bar and overwrite shows a full cell. With a char width of 8 the
    // caret is 2 or 8 pixels wide, and never less than 1.
    return std::max(1, m_insert_mode ? m_char_width / 4 : m_char_width);
}

void CDovraWnd::CreateCursorCaret()
{
    if (GetSafeHwnd()) ::CreateCaret(GetSafeHwnd(), nullptr, CaretWidth(), std::max(1, m_line_height));
}

// Moves m_horz_position just far enough to show the cell of position's column: a two-char hex
// cell, or a one-char cell in the character pane. Returns whether it moved; repainting is left to
// the caller.
bool CDovraWnd::ScrollCursorIntoViewHorz(unsigned position)
{
    const view_layout l = Layout();
    const unsigned column = position % (m_columns ? m_columns : 1);
    int left = m_cursor_pane == 0 ? l.CellX(column) : l.CharX(column);
    int right = left + (m_cursor_pane == 0 ? 2 * m_char_width : m_char_width);
    int old = m_horz_position;
    // Example: client 400, position 0, cell from 410 to 426, so the position becomes 26. A cell
    // left of the view brings the position to the cell's left edge.
    if (right - m_horz_position > m_client_width)
        m_horz_position += right - m_horz_position - m_client_width;
    else if (left < m_horz_position)
        m_horz_position = left;
    return m_horz_position != old;
}

// ---- scrolling ----

void CDovraWnd::ScrollPixels(int dx, int dy, const RECT& band)
{
    // Moves the pixels inside band by dx and dy and invalidates only the strip the move uncovered,
    // so only that strip gets repainted.
    HWND hwnd = GetSafeHwnd();
    // Pending invalid parts must be painted before pixels move, or they would move unpainted.
    ::UpdateWindow(hwnd);
    HDC dc = GetDC(hwnd);
    HRGN uncovered = CreateRectRgn(0, 0, 0, 0);
    ScrollDC(dc, dx, dy, &band, &band, uncovered, nullptr);
    ReleaseDC(hwnd, dc);
    // FALSE means no erase, since OnPaint paints the background itself.
    InvalidateRgn(hwnd, uncovered, FALSE);
    DeleteObject(uncovered);
}

// Moves the top down by up to lines rows, within the limit scroll_down_top computes from capacity,
// size and editability. Returns false when the top does not move.
bool CDovraWnd::ScrollDown(unsigned lines)
{
    const unsigned columns = m_columns ? m_columns : 1;
    unsigned top = scroll_down_top(m_top, lines, columns, m_rows, m_data->GetCapacity(), m_data->GetSize(),
                                   m_data->IsEditable());
    if (top <= m_top) return false;
    const unsigned moved = (top - m_top) / columns;
    HWND hwnd = GetSafeHwnd();
    if (hwnd) {
        ::HideCaret(hwnd);
        const view_layout l = Layout();
        RECT band = {0, l.DataTop(), m_client_width, l.DataBottom()};
        // The move is negative, so the content goes up by the rows scrolled times the line pitch.
        ScrollPixels(0, -static_cast<int>(moved) * l.LinePitch(), band);
    }
    m_top = top;
    // Keep the cursor on its byte when it stays on screen.
    const unsigned index = m_cursor.Index();
    const unsigned long long step = static_cast<unsigned long long>(moved) * columns;
    // The cursor index counts from the top of the screen. Scrolling 2 rows of 16 takes index 40 to
    // 8, so the cursor stays on its byte. Index 20 would leave the screen, so the cursor keeps its
    // cell and the new byte under it is notified.
    if (index >= step) {
        m_cursor.SetIndex(index - static_cast<unsigned>(step), m_cursor.low_nibble);
    } else {
        Notify(HVN_CURSOR_MOVED);
    }
    if (hwnd) {
        UpdateScrollBars(true);
        ::ShowCaret(hwnd);
    }
    OnViewChanged();
    return true;
}

bool CDovraWnd::ScrollUp(unsigned lines)
{
    // At offset 0 there is nothing above, so nothing moves.
    if (m_top == 0) return false;
    const unsigned columns = m_columns ? m_columns : 1;
    const unsigned top = scroll_up_top(m_top, lines, columns);
    if (top >= m_top) return false;
    const unsigned moved = (m_top - top) / columns;
    HWND hwnd = GetSafeHwnd();
    if (hwnd) {
        ::HideCaret(hwnd);
        const view_layout l = Layout();
        RECT band = {0, l.DataTop(), m_client_width, l.DataBottom()};
        ScrollPixels(0, static_cast<int>(moved) * l.LinePitch(), band);
    }
    m_top = top;
    const unsigned index = m_cursor.Index();
    const unsigned long long target = index + static_cast<unsigned long long>(moved) * columns;
    // The cursor keeps its byte only while that byte is still inside the screen's cells. Otherwise
    // it stays where it is and the change is notified.
    if (target < m_cursor.CellCount()) {
        m_cursor.SetIndex(static_cast<unsigned>(target), m_cursor.low_nibble);
    } else {
        Notify(HVN_CURSOR_MOVED);
    }
    if (hwnd) {
        UpdateScrollBars(true);
        ::ShowCaret(hwnd);
    }
    OnViewChanged();
    return true;
}

// Scrolls right in steps of one char width, up to steps times. Returns false when everything
// already fits or when no pixel moved.
bool CDovraWnd::ScrollRight(unsigned steps)
{
    if (m_client_width >= m_total_width) return false;
    // The limit allows one pixel beyond total width minus client width.
    const int limit = m_total_width - m_client_width + 1;
    int shift = 0;
    for (unsigned k = 0; k < steps && m_horz_position < limit; ++k) {
        // The last step is cut short so the position never passes the limit.
        int d = std::min(m_char_width > 0 ? m_char_width : 1, limit - m_horz_position);
        m_horz_position += d;
        shift += d;
    }
    if (shift == 0) return false;
    HWND hwnd = GetSafeHwnd();
    if (hwnd) {
        ::HideCaret(hwnd);
        const view_layout l = Layout();
        // The band starts at the top margin, so the ruler scrolls sideways with the data. It ends
        // one pixel past the data bottom.
        RECT band = {0, m_top_margin, m_client_width, l.DataBottom() + 1};
        ScrollPixels(-shift, 0, band);
        UpdateScrollBars(true);
        ::ShowCaret(hwnd);
    }
    OnViewChanged();
    return true;
}

bool CDovraWnd::ScrollLeft(unsigned steps)
{
    // Already at the left edge, so there is nothing to do.
    if (m_horz_position == 0) return false;
    int shift = 0;
    for (unsigned k = 0; k < steps && m_horz_position > 0; ++k) {
        int d = std::min(m_char_width > 0 ? m_char_width : 1, m_horz_position);
        m_horz_position -= d;
        shift += d;
    }
    HWND hwnd = GetSafeHwnd();
    if (hwnd) {
        ::HideCaret(hwnd);
        const view_layout l = Layout();
        RECT band = {0, m_top_margin, m_client_width, l.DataBottom() + 1};
        ScrollPixels(shift, 0, band);
        UpdateScrollBars(true);
        ::ShowCaret(hwnd);
    }
    OnViewChanged();
    return true;
}

void CDovraWnd::OnVScroll(UINT code, UINT, CWnd*)
{
    // A disabled view ignores the scroll bar. Otherwise the bar first gives the view the focus.
    if (m_edit_mode & HVM_DISABLED) return;
    HWND hwnd = GetSafeHwnd();
    ::SetFocus(hwnd);
    // A page is half the rows: 20 rows page by 10, and 1 row still pages by 1.
    const unsigned page = std::max(1u, m_rows / 2);
    switch (code) {
    case SB_LINEUP: ScrollUp(1); break;
    case SB_LINEDOWN: ScrollDown(1); break;
    case SB_PAGEUP: ScrollUp(page); break;
    case SB_PAGEDOWN: ScrollDown(page); break;
    case SB_THUMBTRACK: {
        // The 32-bit track position: the 16-bit one in the message wraps past 65535 lines.
        SCROLLINFO si = {};
        si.cbSize = sizeof si;
        si.fMask = SIF_TRACKPOS;
        ::GetScrollInfo(hwnd, SB_VERT, &si);
        // The thumb's row becomes a byte offset: row 70000 in 16 columns gives 1120000, capped to
        // 32 bits.
        unsigned long long top = static_cast<unsigned long long>(std::max(0, si.nTrackPos)) * m_columns;
        SetTopOffset(static_cast<unsigned>(std::min<unsigned long long>(top, 0xFFFFFFFFu)), true);
        Notify(HVN_CURSOR_MOVED);
        break;
    }
    // Top and bottom move the cursor, and moving the cursor brings its row into view.
    case SB_TOP: SetCursorPos(0, false); break;
    case SB_BOTTOM: GoToLastByte(); break;
    default: break;
    }
}

void CDovraWnd::OnHScroll(UINT code, UINT, CWnd*)
{
    if (m_edit_mode & HVM_DISABLED) return;
    HWND hwnd = GetSafeHwnd();
    ::SetFocus(hwnd);
    switch (code) {
    case SB_LINELEFT: ScrollLeft(1); break;
    case SB_LINERIGHT: ScrollRight(1); break;
    case SB_PAGELEFT: ScrollLeft(2); break;
    case SB_PAGERIGHT: ScrollRight(2); break;
    case SB_THUMBTRACK: {
        SCROLLINFO si = {};
        si.cbSize = sizeof si;
        si.fMask = SIF_TRACKPOS;
        ::GetScrollInfo(hwnd, SB_HORZ, &si);
        // Dragging sets the pixel position directly and repaints the whole client, with no pixel
        // scroll.
        m_horz_position = std::max(0, si.nTrackPos);
        ::InvalidateRect(hwnd, nullptr, FALSE);
        UpdateScrollBars(false);
        break;
    }
    // Left and right ends move at most m_columns char widths.
    case SB_LEFT: ScrollLeft(m_columns); break;
    case SB_RIGHT: ScrollRight(m_columns); break;
    default: break;
    }
}

// Every resize refits the rows and the horizontal range.
void CDovraWnd::OnSize(UINT, int, int) { RecalcLayout(); }

void CDovraWnd::OnSysColorChange()
{
    // A system colour change resets the view's colours through SetDefaultColors and repaints
    // without erasing.
    SetDefaultColors();
    if (GetSafeHwnd()) Invalidate(FALSE);
}

// ---- painting ----

void CDovraWnd::OnPaint()
{
    HWND hwnd = GetSafeHwnd();
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    // Only the invalid part is painted off screen, in painting coordinates (scroll not subtracted).
    const RECT& r = ps.rcPaint;
    const int width = r.right - r.left;
    const int height = r.bottom - r.top;
    // An empty paint rectangle only ends the paint.
    if (width > 0 && height > 0) {
        HDC memory = CreateCompatibleDC(dc);
        HBITMAP bitmap = CreateCompatibleBitmap(dc, width, height);
        HGDIOBJ old_bitmap = SelectObject(memory, bitmap);
        // The bitmap covers just rcPaint. With rcPaint at 50,20 and a scroll of 100, the origin
        // becomes -150,-20, so content x 150 lands at bitmap x 0 and is copied to client x 50.
        SetViewportOrgEx(memory, -(r.left + m_horz_position), -r.top, nullptr);
        PaintView(memory);
        // The origin is reset before BitBlt so that source 0,0 is the bitmap's corner.
        SetViewportOrgEx(memory, 0, 0, nullptr);
        BitBlt(dc, r.left, r.top, width, height, memory, 0, 0, SRCCOPY);
        SelectObject(memory, old_bitmap);
        DeleteObject(bitmap);
        DeleteDC(memory);
    }
    EndPaint(hwnd, &ps);
}

COLORREF CDovraWnd::BackColor() const
{
    // Editable views use the first background colour and all others the second.
    return m_colors[(m_edit_mode & HVM_EDITABLE) ? color_back1 : color_back2];
}

// Paints in content coordinates, where x = 0 is the left of the unscrolled view. It draws the
// background, the optional sunken edge, then either the disabled note or the ruler, addresses,
// highlights, second cursor, hex digits, characters and frame lines, in that order.
void CDovraWnd::PaintView(HDC dc)
{
    HWND hwnd = GetSafeHwnd();
    RECT client = {0, 0, 0, 0};
    if (hwnd) ::GetClientRect(hwnd, &client);
    const int cw = m_char_width;
    const int lh = m_line_height;
    // The filled area runs from content 0 to the right edge of the client as currently scrolled.
    RECT all = {0, 0, m_horz_position + client.right, client.bottom};
    fill(dc, all, BackColor());

    if (m_edge_3d) {
        RECT r = all;
        DrawEdge(dc, &r, EDGE_SUNKEN, BF_RECT);
    }
    SetBkMode(dc, TRANSPARENT);
    // The stock fixed font stands in while no font has been created.
    HGDIOBJ old_font = SelectObject(dc, m_font.GetSafeHandle() ? m_font.GetSafeHandle() : GetStockObject(SYSTEM_FIXED_FONT));

    if (m_edit_mode & HVM_DISABLED) {
        std::string text;
        // When the resource string cannot be loaded, the built-in text is shown instead.
        if (!load_resource_string(IDS_HV_DISABLED, text)) text = disabled_text_ja;
        SIZE size;
        GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &size);
        TEXTMETRICA tm;
        GetTextMetricsA(dc, &tm);
        // The note is centred, with a white copy one pixel down and right behind the black text.
        // The function returns before any data is drawn.
        int x = (all.right - size.cx) / 2;
        int y = (all.bottom - tm.tmHeight - tm.tmInternalLeading) / 2;
        SetTextColor(dc, RGB(255, 255, 255));
        TextOutA(dc, x + 1, y + 1, text.c_str(), static_cast<int>(text.size()));
        SetTextColor(dc, RGB(0, 0, 0));
        TextOutA(dc, x, y, text.c_str(), static_cast<int>(text.size()));
        SelectObject(dc, old_font);
        return;
    }

    const view_layout l = Layout();
    const unsigned columns = l.Columns();
    const unsigned group = l.Group();
    const unsigned capacity = m_data->GetCapacity();
    char text[32];
    // Rows outside the clip box are not drawn at all: scrolling repaints only a strip.
    RECT clip;
    // An empty clip box falls back to the whole area.
    if (GetClipBox(dc, &clip) == NULLREGION) clip = all;
    const int pitch = l.LinePitch() > 0 ? l.LinePitch() : 1;
    // Only rows meeting the clip box are drawn. With the data top at 20, a pitch of 16 and a clip
    // from 52 to 84, rows 2 up to 5 (excluding 5) are drawn.
    const unsigned first_row = clip.top <= l.DataTop() ? 0 : static_cast<unsigned>((clip.top - l.DataTop()) / pitch);
    const unsigned end_row =
        clip.bottom <= l.DataTop() ? 0 : std::min(m_rows, static_cast<unsigned>((clip.bottom - l.DataTop()) / pitch) + 1);

    // Ruler and addresses.
    if (m_address_shown) {
        SetTextColor(dc, m_colors[color_address1]);
        for (unsigned i = 0; i < columns; ++i) {
            // The ruler labels each column with two hex digits. The character pane shows only the
            // low digit, so column 17 reads 1 there.
            std::snprintf(text, sizeof text, "%02X", i & 0xFF);
            TextOutA(dc, l.CellX(i), m_top_margin, text, 2);
            if (m_chars_shown) {
                std::snprintf(text, sizeof text, "%X", i % 16);
                TextOutA(dc, l.CharX(i), m_top_margin, text, 1);
            }
        }
        const unsigned long long page = m_data->GetCurrentPage();
        for (unsigned r = first_row; r < end_row; ++r) {
            unsigned long long address = static_cast<unsigned long long>(m_top) + static_cast<unsigned long long>(r) * columns;
            // Rows that begin past the capacity get no address.
            if (address >= capacity) break;
            const int y = l.RowTop(r);
            if (m_page_digits > 0) {
                SetTextColor(dc, m_colors[color_address2]);
                // The page number comes first, in m_page_digits digits, and the address follows it
                // after that many char widths.
                int n = std::snprintf(text, sizeof text, "%0*llX", m_page_digits, page);
                TextOutA(dc, m_left_margin, y, text, std::min(n, m_page_digits));
            }
            SetTextColor(dc, m_colors[color_address1]);
            // Addresses are 32 bits: past 0xFFFFFFFF they go on from 0.
            const unsigned shown = static_cast<unsigned>(address + m_address_offset);
            std::snprintf(text, sizeof text, "%0*X", m_address_digits, shown);
            TextOutA(dc, m_left_margin + m_page_digits * cw, y, text, m_address_digits);
        }
    }

    const unsigned visible = GetVisibleByteCount();
    const bool focused = hwnd && ::GetFocus() == hwnd;
    std::vector<COLORREF> colors;
    if (visible) {
        // One text colour per byte on screen, starting as the normal text colour.
        colors.assign(visible, m_colors[color_text]);
        // Highlights are painted from last to first, so earlier entries go on top. Where two
        // overlap, the one at index 0 fills last and its text colour wins.
        for (size_t k = m_highlights.size(); k-- > 0;) {
            const highlight_range* h = m_highlights[k];
            if (!h->shown) continue;
            unsigned from = h->First(), to = h->Last();
            // The clipped range is used as indices into colors, which count from the first byte on
            // screen.
            if (!ClipRangeToView(from, to)) continue;
            for (const view_rect& r : l.RangeRects(from, to)) {
                RECT rc = {r.left, r.top, r.right, r.bottom};
                fill(dc, rc, h->back_color);
            }
            std::fill(colors.begin() + from, colors.begin() + to + 1, h->text_color);
        }
    }

    // The cell matching the cursor in the other pane is marked. Pane 0 marks the one-char cell;
    // pane 1 marks the two-char hex cell.
    if (focused) {
        const int y = l.RowTop(m_cursor.row);
        if (m_cursor_pane == 0 && m_chars_shown) {
            int x = l.CharX(m_cursor.column);
            fill(dc, RECT{x, y, x + cw, y + lh}, m_colors[color_second_cursor]);
        } else if (m_cursor_pane == 1) {
            int x = l.CellX(m_cursor.column);
            fill(dc, RECT{x, y, x + 2 * cw, y + lh}, m_colors[color_second_cursor]);
        }
    }
    SetBkMode(dc, TRANSPARENT);
    // DC_BRUSH is selected so that the gradation cells painted by PatBlt take the colour set with
    // SetDCBrushColor.
    HGDIOBJ old_brush = SelectObject(dc, GetStockObject(DC_BRUSH));

    if (visible) {
        const unsigned char* bytes = m_data->GetData() + m_top;
        // Hex digits: one text per row and colour, the gaps between groups set by the advances.
        std::vector<INT> dx(2 * columns);
        std::string digits(2 * columns, ' ');
        static const char hex[] = "0123456789ABCDEF";
        for (unsigned row_start = first_row * columns; row_start < visible && row_start < end_row * columns;
             row_start += columns) {
            const unsigned row_end = std::min(visible, row_start + columns);
            const int y = l.RowTop(row_start / columns);
            unsigned i = row_start;
            // Each run of bytes sharing one colour is drawn with a single ExtTextOutA call.
            while (i < row_end) {
                const COLORREF color = colors[i];
                unsigned j = i;
                int n = 0;
                while (j < row_end && colors[j] == color) {
                    const unsigned column = j - row_start;
                    digits[n] = hex[bytes[j] >> 4];
                    digits[n + 1] = hex[bytes[j] & 15];
                    dx[n] = cw;
                    // The second digit's advance reaches the next cell, group gap included. If
                    // cells step by 24 with cw 8, the advances are 8 and 16.
                    dx[n + 1] = l.CellX(column + 1) - l.CellX(column) - cw;
                    n += 2;
                    ++j;
                }
                SetTextColor(dc, color);
                ExtTextOutA(dc, l.CellX(i - row_start), y, 0, nullptr, digits.data(), n, dx.data());
                i = j;
            }
        }
        if (m_chars_shown) {
            char_run run(m_char_mode, cw);
            // The first row painted may begin inside a character cut by the row end above.
            run.Resume(m_data->GetData(), m_top + first_row * columns, columns);
            std::vector<char_draw> draws;
            std::vector<COLORREF> draw_colors;
            for (unsigned row_start = first_row * columns; row_start < visible && row_start < end_row * columns;
                 row_start += columns) {
                const unsigned row_end = std::min(visible, row_start + columns);
                const int y = l.RowTop(row_start / columns);
                draws.clear();
                draw_colors.clear();
                for (unsigned i = row_start; i < row_end; ++i) {
                    const size_t before = draws.size();
                    PaintCharCell(dc, run, draws, i, l.CharX(i - row_start), y, bytes[i], visible);
                    // A character takes the colour of its first byte.
                    for (size_t k = before; k < draws.size(); ++k) {
                        // The byte column is recovered from the draw's x, clamped to the row, to
                        // pick its colour.
                        unsigned column = static_cast<unsigned>((draws[k].x - l.CharX(0)) / (cw > 0 ? cw : 1));
                        draw_colors.push_back(colors[std::min(row_start + column, row_end - 1)]);
                    }
                }
                DrawCharRow(dc, draws, draw_colors, y, l.CharX(static_cast<unsigned>(row_end - row_start)));
            }
        }
    }

    if (m_frame_lines) {
        HPEN frame = CreatePen(PS_SOLID, 1, m_colors[color_frame]);
        HPEN split = CreatePen(PS_SOLID, 1, m_colors[color_split]);
        HPEN gauge = CreatePen(PS_SOLID, 1, m_colors[color_gauge]);
        HGDIOBJ old_pen = SelectObject(dc, frame);
        // Group boundaries sit half a group gap left of the cell, in the middle of the gap.
        const int half = m_group_gap / 2;
        const int top = l.DataTop(), bottom = l.DataBottom();
        const unsigned interval = m_separator_interval > 0 ? static_cast<unsigned>(m_separator_interval) : 1;
        for (unsigned c = 0; c <= columns; ++c) {
            int x = l.CellX(c);
            if (c % group == 0) x -= half;
            // The outer edges are drawn another half gap further left.
            if (c == 0 || c == columns) {
                SelectObject(dc, frame);
                line(dc, x - half, top, x - half, bottom);
            } else if (c % interval == 0) {
                SelectObject(dc, split);
                for (unsigned r = 0; r < m_rows; ++r) {
                    int y = l.RowTop(r), next = l.RowTop(r + 1);
                    line(dc, x, y, x, y + lh / 4);
                    line(dc, x, next - lh / 4, x, next);
                }
            } else if (c % group == 0) {
                SelectObject(dc, gauge);
                for (unsigned r = 0; r < m_rows; ++r) {
                    int next = l.RowTop(r + 1);
                    line(dc, x, next - lh / 5, x, next);
                }
            }
        }
        SelectObject(dc, frame);
        // Horizontal lines run across the hex area at the top of every row and below the last one.
        for (unsigned r = 0; r <= m_rows; ++r) {
            int y = l.RowTop(r);
            line(dc, l.HexLeft(), y, l.HexRight(), y);
        }
        SelectObject(dc, old_pen);
        DeleteObject(frame);
        DeleteObject(split);
        DeleteObject(gauge);
    }
    SelectObject(dc, old_brush);
    SelectObject(dc, old_font);
}

void CDovraWnd::PaintCharCell(HDC dc, char_run& run, std::vector<char_draw>& draws, unsigned index, int x, int y,
                              unsigned char b, unsigned visible)
{
    const int cw = m_char_width;
    // Gradation mode paints a colour block instead of a glyph. With base 0,0,0, component 1 and
    // byte 0x80, the block is RGB(0,0x80,0), inset one pixel on each side.
    if (m_char_mode == misc::char_mode_gradation) {
        unsigned char rgb[3] = {m_gradation_base[0], m_gradation_base[1], m_gradation_base[2]};
        if (m_gradation_component >= 0 && m_gradation_component <= 2) rgb[m_gradation_component] = b;
        SetDCBrushColor(dc, RGB(rgb[0], rgb[1], rgb[2]));
        PatBlt(dc, x + 1, y + 1, cw - 2, m_line_height - 2, PATCOPY);
        return;
    }
    // Modes outside the sjis..ucs2 range draw exactly one glyph per byte.
    if (m_char_mode < misc::char_mode_sjis || m_char_mode > misc::char_mode_ucs2) {
        draws.push_back({x, std::string(1, single_byte_glyph(m_char_mode, b))});
        return;
    }
    const unsigned columns = m_columns ? m_columns : 1;
    const unsigned column = index % columns;
    // A byte ends a row when it is the last visible byte or sits in the last column, so the
    // decoder can finish a character cut there.
    const bool ends_row = index + 1 == visible || column + 1 == columns;
    run.Feed(column, ends_row, x, b, draws);
}

// Draws one row of decoded characters, each placed at its own x, with one call per colour run.
void CDovraWnd::DrawCharRow(HDC dc, const std::vector<char_draw>& draws, const std::vector<COLORREF>& colors, int y,
                            int row_end_x)
{
    // One text per run of equal colour; the advances put every character on its own cell.
    std::string text;
    std::vector<INT> dx;
    size_t k = 0;
    while (k < draws.size()) {
        const COLORREF color = colors[k];
        const int x0 = draws[k].x;
        text.clear();
        dx.clear();
        size_t j = k;
        for (; j < draws.size() && colors[j] == color; ++j) {
            const int next_x = j + 1 < draws.size() ? draws[j + 1].x : row_end_x;
            const std::string& t = draws[j].text;
            for (size_t n = 0; n < t.size(); ++n) {
                text.push_back(t[n]);
                // Every byte except the last of a character advances one char width.
                dx.push_back(n + 1 < t.size() ? m_char_width : 0);
            }
            // The last byte carries the rest of the way to the next character.
            int used = 0;
            for (size_t n = dx.size() - t.size(); n + 1 < dx.size(); ++n) used += dx[n];
            // The last byte carries the remaining distance. A 2-byte character at 100 with the
            // next one at 116 and cw 8 gets advances of 8 and 8.
            dx.back() = next_x - draws[j].x - used;
        }
        SetTextColor(dc, color);
        ExtTextOutA(dc, x0, y, 0, nullptr, text.data(), static_cast<UINT>(text.size()), dx.data());
        k = j;
    }
}

} // namespace dovra_wnd
} // namespace mfc
} // namespace tarno
