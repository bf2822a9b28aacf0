// Keyboard, mouse and typing of the hex view.
#include "mfc/dovra_wnd/dovra_wnd.h"

#include "mfc/dovra_wnd/byte_operator.h"
#include "mfc/dovra_wnd/char_text.h"
#include "misc/charset.h"
#include "xdata/undo_group.h"

#include <imm.h>

#include <algorithm>

namespace tarno {
namespace mfc {
namespace dovra_wnd {

namespace {

// These are the keys that move the cursor. OnKeyDown uses them to decide whether the selection is
// dropped or extended.
bool is_navigation_key(unsigned key)
{
    switch (key) {
    case VK_PRIOR: case VK_NEXT: case VK_END: case VK_HOME: case VK_LEFT: case VK_UP: case VK_RIGHT: case VK_DOWN:
        return true;
    default:
        return false;
    }
}

// Gives 0..15 for a hex digit of either case and -1 for any other code. For example 'B' gives 11
// and 'g' gives -1.
int hex_value(unsigned code)
{
    if (code >= '0' && code <= '9') return static_cast<int>(code - '0');
    if (code >= 'a' && code <= 'f') return static_cast<int>(code - 'a' + 10);
    if (code >= 'A' && code <= 'F') return static_cast<int>(code - 'A' + 10);
    return -1;
}

} // namespace

// GetKeyState sets the high bit, which makes the value negative, while the key is held.
bool CDovraWnd::KeyDown(int key) const { return GetKeyState(key) < 0; }

void CDovraWnd::RepaintCells(unsigned first, unsigned last)
{
    // An empty range, where first is past last, repaints nothing.
    if (first <= last) InvalidateRange(first, last);
}

// Places the caret first. Only when keeping the cursor visible forced a horizontal scroll are the
// whole client area and the scroll bars refreshed.
void CDovraWnd::PlaceCaretAfterMove()
{
    UpdateCaret();
    if (ScrollCursorIntoViewHorz(GetCursorPos())) {
        if (GetSafeHwnd()) ::InvalidateRect(GetSafeHwnd(), nullptr, FALSE);
        UpdateScrollBars(true);
    }
}

void CDovraWnd::ExtendSelectionTo(unsigned position)
{
    const unsigned used = m_data->GetSize();
    if (used == 0) return;
    // Keeps the old end before moving it, then clamps the new end to the last byte. Example: with
    // 10 bytes, position 12 becomes end 9.
    m_selection.previous_end = m_selection.end;
    m_selection.end = std::min(position, used - 1);
    m_selection.shown = true;
    RedrawSelection(false);
}

void CDovraWnd::KeepCursorInData()
{
    const unsigned used = m_data->GetSize();
    // Acts only when the cursor is confined to the data, stands past the append cell at index
    // used, and the data is not already full.
    if (!m_cursor_within_data || GetCursorPos() <= used || used >= m_data->GetCapacity()) return;
    // When the append cell is on or after the top row, the cursor moves within the page. Example:
    // with m_top 32 and used 40 it goes to index 8. Otherwise SetCursorPos brings that cell into
    // view.
    if (used >= m_top) {
        m_cursor.SetIndex(used - m_top, false);
        PlaceCaretAfterMove();
        Notify(HVN_CURSOR_MOVED);
    } else {
        SetCursorPos(used, false);
    }
}

// ---- keyboard ----

bool CDovraWnd::KeyLeft()
{
    const unsigned index = m_cursor.Index();
    // In the hex pane, Left from the low nibble only goes back to the high nibble of the same
    // byte.
    if (m_cursor_pane == 0 && m_cursor.low_nibble) return m_cursor.MoveBack(1);
    if (index == 0) {
        // At the first cell the view scrolls up one row and the cursor lands on the last column of
        // the top row. When no scroll is possible the cursor stays put.
        if (!ScrollUp(1)) return false;
        m_cursor.SetColRow(m_columns - 1, 0, false);
        return true;
    }
    return m_cursor_pane == 0 ? m_cursor.MoveBack(1) : m_cursor.StepBack();
}

bool CDovraWnd::KeyRight()
{
    // In the hex pane, Right from the high nibble only moves to the low nibble of the same byte.
    if (m_cursor_pane == 0 && !m_cursor.low_nibble) return m_cursor.MoveForward(1);
    if (m_cursor.Index() + 1 < m_cursor.CellCount()) return m_cursor.StepForward();
    // At the last cell the view scrolls down one row and the cursor lands on the first column of
    // the bottom row.
    if (!ScrollDown(1)) return false;
    m_cursor.SetColRow(0, m_rows - 1, false);
    return true;
}

void CDovraWnd::OnKeyDown(UINT key, UINT, UINT)
{
    const bool shift = KeyDown(VK_SHIFT);
    const bool ctrl = KeyDown(VK_CONTROL);
    const unsigned used = m_data->GetSize();
    const bool navigation = is_navigation_key(key);

    // Selection bookkeeping.
    if (key == VK_TAB || key == VK_RETURN || key == VK_ESCAPE || (navigation && (!shift || used == 0))) {
        if (m_selection.shown && !ctrl) {
            m_selection.shown = false;
            if (GetSafeHwnd()) ::InvalidateRect(GetSafeHwnd(), nullptr, FALSE);
        }
        // Tab passes focus to the parent's next tab stop, or the previous one with Shift. This
        // runs before the disabled check, so focus can leave a disabled view.
        if (key == VK_TAB) {
            HWND parent = ::GetParent(GetSafeHwnd());
            if (HWND next = parent ? ::GetNextDlgTabItem(parent, GetSafeHwnd(), shift) : nullptr) ::SetFocus(next);
            return;
        }
    } else if (navigation && shift && !m_selection.shown) {
        // Shift+navigation with no selection anchors it at the cursor, clamped to the last byte.
        // used is never 0 here because empty data takes the first branch.
        const unsigned anchor = std::min(GetCursorPos(), used - 1);
        m_selection.start = m_selection.end = m_selection.previous_end = anchor;
    }

    // Selection bookkeeping and Tab still work while disabled, but nothing below does.
    if (m_edit_mode & HVM_DISABLED) return;

    switch (key) {
    case VK_LEFT: KeyLeft(); PlaceCaretAfterMove(); break;
    case VK_RIGHT: KeyRight(); PlaceCaretAfterMove(); break;
    case VK_UP:
        // If the cursor cannot go one row up inside the page, the view scrolls a row and the move
        // is tried again.
        if (!m_cursor.MoveBack(m_columns) && ScrollUp(1)) m_cursor.MoveBack(m_columns);
        PlaceCaretAfterMove();
        break;
    case VK_DOWN:
        if (!m_cursor.MoveForward(m_columns) && ScrollDown(1)) m_cursor.MoveForward(m_columns);
        PlaceCaretAfterMove();
        break;
    case VK_HOME:
        // Home goes to the start of the row. Ctrl+Home goes to byte 0, and pressed again at byte 0
        // it turns to the previous page.
        if (!ctrl) {
            m_cursor.SetColRow(0, m_cursor.row, false);
            PlaceCaretAfterMove();
        } else if (GetCursorPos() != 0) {
            SetCursorPos(0, false);
        } else {
            PreviousPage();
            Notify(HVN_PAGE_CHANGED);
        }
        break;
    case VK_END:
        if (!ctrl) {
            const unsigned index = m_cursor.Index();
            const unsigned visible = GetVisibleByteCount();
            // Index of the last cell in the cursor's row. Example: with 16 columns on row 2 this
            // is 47.
            const unsigned row_last = m_cursor.row * m_columns + m_columns - 1;
            // When the visible bytes end inside this row, the cursor goes just past the last byte.
            // Example: with 40 visible bytes and 16 columns, End on row 2 sets index 39 and steps
            // forward. Otherwise it goes to the last column.
            if (index < visible && visible <= row_last) {
                m_cursor.SetIndex(visible - 1, true);
                m_cursor.MoveForward(1);
            } else {
                m_cursor.SetColRow(m_columns - 1, m_cursor.row, false);
            }
            PlaceCaretAfterMove();
            Notify(HVN_CURSOR_MOVED);
        } else if (m_data->GetCapacity() == 0 || GetCursorPos() != m_data->GetCapacity() - 1) {
            GoToLastByte();
        } else {
            NextPage();
            Notify(HVN_PAGE_CHANGED);
        }
        break;
    case VK_PRIOR:
        // With Ctrl these are the search keys of the find commands.
        if (ctrl) {
            if (!(m_edit_mode & HVM_NO_SEARCH) && m_data->GetSize() && m_search_pattern.GetSize()) OnFindPrevious();
            return;
        }
        // Page Up and Page Down scroll half a page but at least one row. Example: 25 rows scroll
        // 12 and 1 row scrolls 1.
        ScrollUp(std::max(1u, m_rows / 2));
        break;
    case VK_NEXT:
        if (ctrl) {
            if (!(m_edit_mode & HVM_NO_SEARCH) && m_data->GetSize() && m_search_pattern.GetSize()) OnFindNext();
            return;
        }
        ScrollDown(std::max(1u, m_rows / 2));
        break;
    case VK_INSERT:
        m_insert_mode = !m_insert_mode;
        // The caret exists only while the window has focus, since OnSetFocus creates it and
        // OnKillFocus destroys it. It is rebuilt only then.
        if (GetSafeHwnd() && ::GetFocus() == GetSafeHwnd()) {
            ::DestroyCaret();
            CreateCursorCaret();
            UpdateCaret();
            ::ShowCaret(GetSafeHwnd());
        }
        return;
    case VK_DELETE: KeyDelete(); return;
    case VK_BACK: KeyBackspace(); return;
    // Escape only clears the find highlights, after the bookkeeping above has hidden the
    // selection.
    case VK_ESCAPE: FlushHighlights(HIGHLIGHT_FIND_MATCH); return;
    case VK_RETURN: Notify(HVN_RETURN); return;
    default: return;
    }

    // The navigation keys: extend the selection with Shift, then announce the move.
    if (shift && m_data->GetSize() != 0) ExtendSelectionTo(GetCursorPos());
    Notify(HVN_CURSOR_MOVED);
}

void CDovraWnd::KeyDelete()
{
    // A shown selection is deleted as a whole. Otherwise the byte under the cursor is deleted and
    // the cursor keeps its cell.
    if (!IsEditable()) return;
    if (m_selection.shown) {
        OnEditClear();
        return;
    }
    const unsigned index = m_cursor.Index();
    const unsigned visible = GetVisibleByteCount();
    // On the append cell or past it there is no byte to delete.
    if (index >= visible) return;
    FlushHighlights(HIGHLIGHT_FIND_MATCH);
    m_memory.DeleteByte(GetCursorPos(), true);
    Notify(HVN_DATA_CHANGED);
    // The following bytes shift into this cell, so editing restarts at its high nibble.
    if (m_cursor.low_nibble) {
        m_cursor.low_nibble = false;
        UpdateCaret();
    }
    // Every cell from the cursor to the end of the page changes because the bytes shift left.
    RepaintCells(index, visible - 1);
}

void CDovraWnd::KeyBackspace()
{
    if (!IsEditable()) return;
    if (m_selection.shown) {
        OnEditClear();
        return;
    }
    // From the low nibble the cursor first advances one cell, so that the step back removes the
    // byte being typed. Example: after one digit typed into byte 5, Backspace deletes byte 5, not
    // byte 4.
    if (m_cursor.low_nibble && m_cursor.Index() + 1 < m_cursor.CellCount()) m_cursor.SetIndex(m_cursor.Index() + 1, false);
    const unsigned visible = GetVisibleByteCount();
    // A cursor beyond the append cell deletes nothing. The append cell itself is allowed, and it
    // removes the last byte.
    if (m_cursor.Index() > visible) return;
    FlushHighlights(HIGHLIGHT_FIND_MATCH);
    // When StepBack refuses, no byte is deleted.
    if (!m_cursor.StepBack()) return;
    m_memory.DeleteByte(GetCursorPos(), true);
    Notify(HVN_DATA_CHANGED);
    UpdateCaret();
    if (visible) RepaintCells(m_cursor.Index(), visible - 1);
}

void CDovraWnd::OnEditClear()
{
    if (!IsEditable() || !m_selection.shown || m_data->GetSize() == 0) return;
    // The visible count is taken before the delete, so the repaint also covers cells that held
    // bytes until now.
    const unsigned visible = GetVisibleByteCount();
    const unsigned s = m_selection.First();
    FlushHighlights(HIGHLIGHT_FIND_MATCH);
    m_memory.DeleteRange(s, m_selection.Last(), true);
    Notify(HVN_DATA_CHANGED);
    m_selection.shown = false;
    // If the selection started on screen, the cursor moves to that cell and the page is repainted
    // from there. Otherwise SetCursorPos scrolls to it.
    if (m_top <= s && s < m_top + visible) {
        m_cursor.SetIndex(s - m_top, false);
        Notify(HVN_CURSOR_MOVED);
        RepaintCells(s - m_top, visible - 1);
        UpdateScrollBars(false);
    } else {
        SetCursorPos(s, false);
    }
}

// ---- typing ----

bool CDovraWnd::ImeOpen() const
{
    // Gives false without a window or an input context. The context is released whenever it was
    // obtained.
    bool open = false;
    if (HWND hwnd = GetSafeHwnd()) {
        if (HIMC imc = ImmGetContext(hwnd)) {
            open = ImmGetOpenStatus(imc) != FALSE;
            ImmReleaseContext(hwnd, imc);
        }
    }
    return open;
}

bool CDovraWnd::TranslateOwnKeys(MSG* message)
{
    HWND hwnd = GetSafeHwnd();
    // Only keyboard messages are translated, and only while this window has focus and an
    // accelerator table is loaded. A true result means the message was used.
    if (message->message < WM_KEYFIRST || message->message > WM_KEYLAST)
        return false;
    return hwnd && ::GetFocus() == hwnd && m_accelerators &&
           ::TranslateAcceleratorA(hwnd, m_accelerators, message) != 0;
}

bool CDovraWnd::SetNibble(unsigned value)
{
    if (!IsEditable()) return false;
    const unsigned position = GetCursorPos();
    const unsigned char old = ByteAt(position);
    // Replaces one half of the byte. Example: old byte 0x3C with value 0xA gives 0xAC on the high
    // nibble and 0x3A on the low nibble.
    const unsigned char byte = m_cursor.low_nibble ? static_cast<unsigned char>((old & 0xF0) | (value & 0x0F))
                                                   : static_cast<unsigned char>((old & 0x0F) | ((value & 0x0F) << 4));
    // When SetAt refuses, nothing is announced and the caller keeps the cursor where it is.
    if (!m_memory.SetAt(position, byte, true)) return false;
    Notify(HVN_DATA_CHANGED);
    return true;
}

void CDovraWnd::StepAfterDigit()
{
    // After the high digit the cursor takes one step within the byte. After the low digit it goes
    // to the next cell, scrolling one row at the end of the page and landing on the first column
    // of the bottom row.
    if (!m_cursor.low_nibble) {
        m_cursor.MoveForward(1);
    } else if (m_cursor.Index() + 1 < m_cursor.CellCount()) {
        m_cursor.SetIndex(m_cursor.Index() + 1, false);
    } else if (ScrollDown(1)) {
        m_cursor.SetColRow(0, m_rows - 1, false);
    }
}

void CDovraWnd::AnnounceMoveFrom(unsigned position)
{
    // Listeners are told only when the byte position really changed. For example, moving between
    // the nibbles of one byte stays silent.
    if (GetCursorPos() != position)
        Notify(HVN_CURSOR_MOVED);
}

void CDovraWnd::OnChar(UINT code, UINT, UINT)
{
    if (!IsEditable()) return;
    // Only the low byte of the code is used.
    code &= 0xFF;
    const bool ime_open = ImeOpen();
    // The hex path runs when the IME is closed and the hex pane is active. Codes 8 and 13 take it
    // in every pane, so they never reach TypeCharacter.
    if ((!ime_open && m_cursor_pane == 0) || code == 8 || code == 13) {
        int v = hex_value(code);
        if (v >= 0)
            TypeHexDigit(static_cast<unsigned>(v));
        else if (code == ' ')
            TypeSpace();
        else if (is_byte_operator(code))
            TypeByteOperator(code);
        return;
    }
    TypeCharacter(code);
}

void CDovraWnd::TypeHexDigit(unsigned value)
{
    FlushHighlights(HIGHLIGHT_FIND_MATCH);
    // KeepCursorInData and the undo group come before any clearing, so one undo removes both the
    // selection and the new byte.
    KeepCursorInData();
    xdata::undo_group step(m_memory); // a digit typed over a selection is one step
    mark_tracker::typing at_cursor(m_marks);
    bool written;
    unsigned first, last;
    if (m_selection.shown) {
        // Replacing the selection by one byte always fits: at least one byte goes first.
        OnEditClear();
        first = std::min(GetVisibleByteCount(), m_cursor.Index());
        // The new byte carries the digit in its high nibble. Example: A inserts 0xA0.
        written = m_memory.InsertByte(GetCursorPos(), static_cast<unsigned char>(value << 4), true);
        Notify(HVN_DATA_CHANGED);
        // An insert shifts every later byte, so the repaint runs to the last visible cell.
        last = GetVisibleByteCount() ? GetVisibleByteCount() - 1 : 0;
    } else if (!m_insert_mode || m_cursor.low_nibble) {
        first = std::min(GetVisibleByteCount(), m_cursor.Index());
        written = SetNibble(value);
        last = m_cursor.Index();
    } else {
        first = std::min(GetVisibleByteCount(), m_cursor.Index());
        written = m_memory.InsertByte(GetCursorPos(), static_cast<unsigned char>(value << 4), true);
        Notify(HVN_DATA_CHANGED);
        last = GetVisibleByteCount() ? GetVisibleByteCount() - 1 : 0;
    }
    // max keeps the range from being empty when first lies past last.
    RepaintCells(first, std::max(first, last));
    // A refused write keeps the cursor: the next digit must not land in a byte never typed.
    if (written) {
        const unsigned before = GetCursorPos();
        StepAfterDigit();
        AnnounceMoveFrom(before);
    }
    UpdateScrollBars(true);
}

void CDovraWnd::TypeSpace()
{
    // Only on a byte cell. The fill byte is inserted before the cursor's byte, and any shown
    // selection is deleted in the same undo step.
    if (m_cursor.Index() >= GetVisibleByteCount()) return;
    xdata::undo_group step(m_memory);
    mark_tracker::typing at_cursor(m_marks);
    if (m_selection.shown) OnEditClear();
    const unsigned index = m_cursor.Index();
    m_memory.InsertFill(GetCursorPos(), true);
    Notify(HVN_DATA_CHANGED);
    const unsigned visible = GetVisibleByteCount();
    // The start of the repaint is clamped, because the clear may have left fewer visible bytes
    // than index.
    if (visible) RepaintCells(std::min(index, visible - 1), visible - 1);
    UpdateScrollBars(true);
    FlushHighlights(HIGHLIGHT_FIND_MATCH);
}

void CDovraWnd::TypeByteOperator(unsigned code)
{
    if (m_cursor.Index() >= GetVisibleByteCount()) return;
    // Works on the cursor's byte alone, or on every byte of a shown selection.
    unsigned from = GetCursorPos(), to = from;
    if (m_selection.shown) {
        from = m_selection.First();
        to = m_selection.Last();
    }
    xdata::undo_group step(m_memory); // the whole selection in one step
    // The counter is wider than unsigned so that p <= to still ends when to is the largest
    // unsigned value.
    for (unsigned long long p = from; p <= to; ++p) {
        const unsigned position = static_cast<unsigned>(p);
        m_memory.SetAt(position, apply_byte_operator(code, ByteAt(position)), true);
    }
    Notify(HVN_DATA_CHANGED);
    // Repaints only when ClipRangeToView accepts the range, using from and to as it leaves them.
    if (ClipRangeToView(from, to)) RepaintCells(from, to);
    FlushHighlights(HIGHLIGHT_FIND_MATCH);
}

void CDovraWnd::TypeCharacter(unsigned code)
{
    // Tab, Escape and Ctrl+letters that no accelerator took are no characters.
    if (code < 0x20 || code == 0x7F) return;
    FlushHighlights(HIGHLIGHT_FIND_MATCH);
    bool insert = m_insert_mode;
    bool replace_selection = false;
    if (!m_lead_byte_pending) {
        m_typed_bytes.assign(1, static_cast<char>(code));
        // A Shift JIS lead byte is kept until its trail byte arrives, so a two-byte character is
        // written as one unit.
        if (misc::is_sjis_lead(static_cast<unsigned char>(code))) {
            m_lead_byte_pending = true;
            return;
        }
    } else {
        m_typed_bytes.push_back(static_cast<char>(code));
        m_lead_byte_pending = false;
        // Only a completed two-byte character replaces a shown selection, and it is always
        // inserted. Single-byte characters leave the selection alone.
        if (m_selection.shown) {
            replace_selection = true;
            insert = true;
        }
    }
    // typed_to_bytes turns the typed bytes into data bytes for the current character mode. An
    // empty result writes nothing.
    const std::string bytes = typed_to_bytes(m_char_mode, m_typed_bytes);
    const unsigned length = static_cast<unsigned>(bytes.size());
    if (length == 0) return;
    KeepCursorInData();

    // A character is one step: all its bytes, and the selection it replaces.
    xdata::undo_group step(m_memory);
    mark_tracker::typing at_cursor(m_marks);
    if (replace_selection) {
        // Delete only when the character will fit in its place, or the selection would be lost.
        const unsigned long long after = static_cast<unsigned long long>(m_data->GetSize()) -
                                         (m_selection.Last() - m_selection.First() + 1ULL) + length;
        if (after > m_data->GetCapacity()) return;
        OnEditClear();
    }
    const unsigned index = m_cursor.Index();
    const unsigned position = GetCursorPos();
    const unsigned first = std::min(GetVisibleByteCount(), index);
    bool written;
    unsigned last;
    if (insert) {
        written = m_memory.InsertBuffer(position, reinterpret_cast<const unsigned char*>(bytes.data()), length, true);
        last = GetVisibleByteCount() ? GetVisibleByteCount() - 1 : 0;
    } else {
        // All bytes of the character or none.
        written = static_cast<unsigned long long>(position) + length <= m_data->GetCapacity();
        for (unsigned k = 0; written && k < length; ++k)
            m_memory.SetAt(position + k, static_cast<unsigned char>(bytes[k]), true);
        // Overwrite changes only the character's own cells, while insert repaints to the end of
        // the page.
        last = index + length - 1;
    }
    Notify(HVN_DATA_CHANGED);
    RepaintCells(first, std::max(first, last));
    if (written) {
        for (unsigned k = 0; k < length; ++k) {
            // One cursor step for each byte written. At the end of the page the view scrolls a row
            // and the cursor restarts at the first column of the bottom row.
            if (!m_cursor.StepForward() && ScrollDown(1)) m_cursor.SetColRow(0, m_rows - 1, false);
        }
        AnnounceMoveFrom(position);
    }
    UpdateScrollBars(true);
}

// ---- mouse ----

bool CDovraWnd::HitTest(int x, int y, unsigned& index)
{
    // The layout hit-test works in document x, so the horizontal scroll offset is added to the
    // client x.
    const view_layout::hit hit = Layout().HitTest(x + m_horz_position, y);
    if (hit.pane == view_layout::hit_none) return false;
    unsigned column = hit.column, row = hit.row;
    bool low = hit.low_nibble;
    const unsigned used = m_data->GetSize();
    const unsigned long long cell = static_cast<unsigned long long>(row) * m_columns + column;
    // A click past the append cell lands on it. Example: with 16 columns, m_top 0 and 20 bytes, a
    // click on cell 40 gives row 1, column 4.
    if (m_cursor_within_data && m_top + cell > used && used >= m_top && used < m_data->GetCapacity()) {
        // The cursor stops on the cell after the last byte, where typing appends.
        column = (used - m_top) % m_columns;
        row = (used - m_top) / m_columns;
        if (hit.pane == view_layout::hit_hex) low = false;
    }
    m_cursor.SetColRow(column, row, low);
    m_cursor_pane = hit.pane == view_layout::hit_hex ? 0 : 1;
    UpdateCaret();
    // index reports the cell that was clicked, not the clamped one, so callers can tell a press
    // beyond the data.
    index = hit.row * m_columns + hit.column;
    Notify(HVN_CURSOR_MOVED);
    return true;
}

void CDovraWnd::OnLButtonDown(UINT, CPoint point)
{
    const int x = point.x, y = point.y;
    if (m_edit_mode & HVM_DISABLED) return;
    // A press at a new point restarts the click count that OnLButtonUp builds up.
    if (x != m_press_x || y != m_press_y) m_click_count = 0;
    m_press_x = x;
    m_press_y = y;
    const bool shift = KeyDown(VK_SHIFT);
    const unsigned before = GetCursorPos();
    unsigned index = 0;
    const bool hit = HitTest(x, y, index);
    if (GetSafeHwnd()) ::SetFocus(GetSafeHwnd());
    if (!shift && m_selection.shown) RedrawSelection(false);
    const unsigned visible = GetVisibleByteCount();
    if (visible == 0 || !hit) return;
    // A press beyond the data anchors at the last visible byte and sets m_pressed_beyond_data for
    // the drag that follows.
    if (index >= visible) {
        m_pressed_beyond_data = true;
        m_selection.start = m_selection.end = m_selection.previous_end = m_top + visible - 1;
    } else {
        m_pressed_beyond_data = false;
        const unsigned position = m_top + index;
        if (shift) {
            // Without a selection, Shift+click selects from where the cursor stood.
            if (!m_selection.shown)
                m_selection.start = m_selection.end = std::min(before, m_data->GetSize() - 1);
            ExtendSelectionTo(position);
        } else {
            m_selection.start = m_selection.end = m_selection.previous_end = position;
        }
    }
    m_dragging = true;
    // Capture keeps mouse moves and the release coming while the pointer leaves the window during
    // a drag.
    if (GetSafeHwnd()) ::SetCapture(GetSafeHwnd());
}

void CDovraWnd::OnMouseMove(UINT, CPoint point)
{
    const int x = point.x, y = point.y;
    if (!m_dragging || (x == m_press_x && y == m_press_y)) return;
    // Each move stops the auto-scroll timer. It is started again only while the pointer stays at
    // an edge.
    if (m_auto_scroll_timer) ::KillTimer(GetSafeHwnd(), auto_scroll_timer_id);
    m_auto_scroll_timer = 0;
    m_auto_scroll_direction = 0;
    unsigned index = 0;
    if (HitTest(x, y, index)) {
        // Near the left or right edge, within one character width, the view scrolls one column and
        // the timer repeats the scroll.
        if (m_horz_position != 0 && x < m_char_width) {
            ScrollLeft(1);
            m_auto_scroll_direction = -2;
        } else if (x > m_client_width - m_char_width) {
            ScrollRight(1);
            m_auto_scroll_direction = 2;
        }
        if (m_auto_scroll_direction)
            m_auto_scroll_timer = ::SetTimer(GetSafeHwnd(), auto_scroll_timer_id, auto_scroll_period, nullptr);
        const unsigned visible = GetVisibleByteCount();
        // After a press beyond the data, dragging past the last visible byte only redraws the
        // selection.
        if (m_pressed_beyond_data && index + 1 > visible) {
            RedrawSelection(true);
            return;
        }
        if (m_data->GetSize() == 0) return;
        ExtendSelectionTo(m_top + index);
        return;
    }
    const view_layout l = Layout();
    // Above or below the data rows the view scrolls one row, and the timer keeps scrolling while
    // the pointer stays there.
    if (y <= l.DataTop()) {
        ScrollUp(1);
        m_auto_scroll_direction = -1;
    } else if (y >= l.DataBottom()) {
        ScrollDown(1);
        m_auto_scroll_direction = 1;
    } else {
        return;
    }
    m_auto_scroll_timer = ::SetTimer(GetSafeHwnd(), auto_scroll_timer_id, auto_scroll_period, nullptr);
}

void CDovraWnd::OnTimer(UINT_PTR id)
{
    if (id != auto_scroll_timer_id) return;
    // The direction codes are -1 for up, 1 for down, -2 for left and 2 for right. Any other value
    // does nothing.
    switch (m_auto_scroll_direction) {
    case -1: ScrollUp(1); break;
    case 1: ScrollDown(1); break;
    case -2: ScrollLeft(1); break;
    case 2: ScrollRight(1); break;
    default: break;
    }
}

void CDovraWnd::OnLButtonUp(UINT, CPoint point)
{
    const int x = point.x, y = point.y;
    if (!m_dragging) return;
    if (m_auto_scroll_timer) ::KillTimer(GetSafeHwnd(), auto_scroll_timer_id);
    m_auto_scroll_timer = 0;
    m_auto_scroll_direction = 0;
    m_dragging = false;
    ::ReleaseCapture();
    // Only a release at the press point counts as a click. The count decides what OnLButtonDblClk
    // selects.
    if (x == m_press_x && y == m_press_y) {
        ++m_click_count;
        if (!KeyDown(VK_SHIFT)) RedrawSelection(true);
    }
}

void CDovraWnd::OnLButtonDblClk(UINT, CPoint point)
{
    const int x = point.x, y = point.y;
    if (m_edit_mode & HVM_DISABLED) return;
    unsigned index = 0;
    if (!HitTest(x, y, index)) {
        m_click_count = 0;
        return;
    }
    const unsigned visible = GetVisibleByteCount();
    if (visible == 0) return;
    const unsigned used = m_data->GetSize();
    const unsigned columns = m_columns ? m_columns : 1;
    const unsigned group = m_group_size > 0 ? static_cast<unsigned>(m_group_size) : 1;
    // The target byte is clamped to the last visible byte.
    const unsigned p = m_top + std::min(index, visible - 1);
    unsigned s, e;
    switch (m_click_count) {
    case 1:
        s = e = p;
        break;
    case 2:
        // A count of 2 selects the group within the row. Example: with 16 columns, group 4 and p
        // 37, s = 37 - (5 % 4) = 36 and e = 36 + min(12, 4) - 1 = 39.
        s = p - ((p % columns) % group);
        e = s + std::min(columns - s % columns, group) - 1;
        e = std::min(e, used - 1);
        break;
    case 3:
        // A count of 3 selects the whole row, ending at the last byte. Example: p 37 with 16
        // columns gives 32..47. The count then restarts.
        s = p - p % columns;
        e = std::min(s + columns - 1, used - 1);
        m_click_count = 0;
        break;
    default:
        return;
    }
    if (m_selection.shown) RedrawSelection(true);
    m_selection.start = std::min(s, e);
    m_selection.end = m_selection.previous_end = std::max(s, e);
    m_selection.shown = true;
    RedrawSelection(false);
}

BOOL CDovraWnd::OnMouseWheel(UINT, short delta, CPoint)
{
    if (m_edit_mode & HVM_DISABLED) return TRUE;
    // One wheel notch is 120 units and scrolls one row, with at least one row per message.
    // Example: 240 scrolls 2 rows and 60 scrolls 1.
    if (delta > 0)
        ScrollUp(std::max(1, delta / 120));
    else if (delta < 0)
        ScrollDown(std::max(1, -delta / 120));
    return TRUE;
}

// ---- focus ----

void CDovraWnd::OnSetFocus(CWnd*)
{
    if (m_edit_mode & HVM_DISABLED) return;
    m_has_focus = true;
    // The caret is created and shown each time focus arrives, matching its destruction in
    // OnKillFocus.
    CreateCursorCaret();
    UpdateCaret();
    ::ShowCaret(GetSafeHwnd());
}

void CDovraWnd::OnKillFocus(CWnd*)
{
    ::DestroyCaret();
    // The whole client area is repainted with its background erased, so focus-dependent drawing is
    // refreshed.
    m_has_focus = false;
    ::InvalidateRect(GetSafeHwnd(), nullptr, TRUE);
}

} // namespace dovra_wnd
} // namespace mfc
} // namespace tarno
