// Data, cursor, selection, highlights and notifications of the hex view.
#include "mfc/dovra_wnd/dovra_wnd.h"

#include "mfc/dovra_wnd/view_arithmetic.h"
#include "classlib/resource.h"
#include "mfc/dovra_wnd/command_ids.h"
#include "misc/calc.h"
#include "misc/charset.h"

#include <algorithm>
#include <cstdlib>

namespace tarno {
namespace mfc {
namespace dovra_wnd {

const char* const CDovraWnd::class_name = "dovra#Control";

namespace {

// Every kind bit is set, so flushing with this mask removes all highlights: owned records are
// deleted, and the others are hidden.
const unsigned all_kinds = 0xFFFFFFFFu;

// The program's string table holds the defaults; these stand in when it does not.
std::string resource_text(UINT id, const char* fallback)
{
    std::string text;
    // Falls back to the given text when the string is missing or empty.
    return load_resource_string(id, text) && !text.empty() ? text : std::string(fallback);
}

} // namespace

// m_data points at m_memory from the start, so every call in this constructor has data to read.
CDovraWnd::CDovraWnd() : m_memory(256), m_data(&m_memory)
{
    m_font_face = resource_text(IDS_HV_FONT_FACE, "FixedSys").c_str();
    // A size string that is not a number, or is zero or negative, falls back to 140.
    m_font_size = std::atoi(resource_text(IDS_HV_FONT_SIZE, "140").c_str());
    if (m_font_size <= 0) m_font_size = 140;
    m_memory.undo_enabled = true;
    // Changes to the memory data reach m_data_watch, which keeps highlight marks following bytes
    // as they move.
    m_memory.SetObserver(&m_data_watch);
    m_selection.kind = HIGHLIGHT_SELECTION;
    // The selection is a highlight record like any other, but FlushHighlights, RemoveHighlight and
    // DeleteOwnedHighlights never delete it.
    m_highlights.push_back(&m_selection);
    SetData(&m_memory, true);
    SetDefaultColors();
}

CDovraWnd::~CDovraWnd()
{
    // Frees the heap records the control owns; the embedded selection stays.
    DeleteOwnedHighlights();
}

// ---- overridable ----

CString CDovraWnd::GetDocumentName() { return CString(); }

void CDovraWnd::OnViewChanged() {}

void CDovraWnd::FlushHighlights(unsigned kind_mask)
{
    // One pass that keeps the survivors in order, and one repaint of the span the
    // flushed ranges covered: a comparison may leave a million of them.
    const unsigned used = m_data->GetSize();
    // from starts at the largest value and to at 0, so from <= to holds below only when a shown
    // record was flushed.
    unsigned from = ~0u, to = 0;
    size_t kept = 0;
    // Records that follow the data may go with a mask of the control's own bits too
    // (loaded ranges carry the find-match bit): their notes go first.
    m_marks.ForgetKinds(kind_mask);
    for (size_t k = 0; k < m_highlights.size(); ++k) {
        highlight_range* h = m_highlights[k];
        if (h->kind & kind_mask) {
            if (h->shown) {
                from = std::min(from, h->RepaintFirst());
                to = std::max(to, h->RepaintLast());
            }
            // Owned records are deleted and dropped from the list; records owned by others stay in
            // the list but are hidden.
            if (h->owned && h != &m_selection) {
                delete h;
                continue;
            }
            h->shown = false;
        }
        m_highlights[kept++] = h;
    }
    m_highlights.resize(kept);
    // Nothing is repainted without a window or without data; otherwise the span is cut to the used
    // bytes and to the visible rows.
    if (from <= to && GetSafeHwnd() && used) {
        to = std::min(to, used - 1);
        if (from <= to && ClipRangeToView(from, to)) InvalidateRange(from, to);
    }
    m_highlighted_pattern.Release();
    m_highlight_key.Forget();
}

// ---- data ----

void CDovraWnd::SetData(xdata::XDtBase* data, bool make_editable)
{
    // Only the control's own memory and mapped objects are accepted; any other pointer returns
    // with nothing changed.
    if (data == &m_memory) {
        SwitchData(&m_memory);
        if (make_editable) SetEditMode(HVM_EDITABLE);
        // Attaching the memory always clears its undo history, even when it was already attached.
        m_memory.GetUndoHistory().clear();
    } else if (data == &m_mapped) {
        SwitchData(&m_mapped);
        // Mapped data always switches the control to read-only.
        SetEditMode(HVM_READONLY);
    } else {
        return;
    }
    // Digits and layout first, so that what is painted and announced below fits the new data.
    m_page_digits = page_digits_for_count(m_data->GetPageCount());
    SetAddressDigits(0);
    m_selection.shown = false;
    if (GetSafeHwnd()) {
        RecalcLayout();
        FlushHighlights(all_kinds);
        SetCursorPos(0, false);
        Notify(HVN_DATA_CHANGED);
    }
}

void CDovraWnd::SwitchData(xdata::XDtBase* data)
{
    // Readers on other threads find the data through m_data under the change lock.
    xdata::change_scope guard(data->GetChangeLock());
    // The pointer is swapped while the new data's change lock is held.
    m_data = data;
}

void CDovraWnd::ReallocBuffer(unsigned capacity)
{
    // After reallocating, the memory is reattached with make_editable false, so the edit mode
    // stays as it was while layout, highlights and cursor are reset.
    m_memory.Reallocate(capacity, nullptr, 0);
    SetData(&m_memory, false);
}

unsigned CDovraWnd::AssignData(const unsigned char* bytes, unsigned length)
{
    xdata::XDtEdit* edit = EditableData();
    if (edit && bytes && length) {
        // Bytes past the capacity are dropped: 300 bytes into a capacity of 256 keep the first
        // 256.
        unsigned n = std::min(length, edit->GetCapacity());
        if (edit->Assign(bytes, n)) {
            m_selection.shown = false;
            FlushHighlights(all_kinds);
            if (GetSafeHwnd()) {
                Notify(HVN_DATA_CHANGED);
                SetCursorPos(0, false);
            }
        }
    }
    // Returns the used size whether or not the assign took place.
    return m_data->GetSize();
}

bool CDovraWnd::LoadFile(const char* path)
{
    int result = m_data->Load(path);
    if (result == xdata::load_failed) return false;
    m_selection.shown = false;
    FlushHighlights(all_kinds);
    // load_whole announces a data change, load_truncated a truncated load, and any other
    // successful result a paged load.
    Notify(result == xdata::load_whole ? HVN_DATA_CHANGED
                                       : result == xdata::load_truncated ? HVN_LOADED_TRUNCATED : HVN_LOADED_PAGED);
    // Focus moves to the control after a load, so keys reach it at once.
    if (GetSafeHwnd() && ::GetFocus() != GetSafeHwnd()) ::SetFocus(GetSafeHwnd());
    SetCursorPos(0, false);
    return true;
}

// ---- mode and format ----

void CDovraWnd::SetEditMode(unsigned mode)
{
    // Data that cannot be edited forces read-only, whatever mode the caller asked for.
    if (!m_data->IsEditable()) mode |= HVM_READONLY;
    m_edit_mode = mode;
    if (mode & HVM_DISABLED) {
        if (xdata::XDtEdit* edit = EditableData()) edit->Clear();
    }
    HWND hwnd = GetSafeHwnd();
    if (!hwnd) return;
    LONG style = GetWindowLongA(hwnd, GWL_STYLE);
    if (mode & HVM_DISABLED) {
        if (m_has_focus) ::DestroyCaret();
        // A disabled control leaves the tab order and, below, stops accepting dropped files.
        style &= ~WS_TABSTOP;
    } else {
        style |= WS_TABSTOP;
    }
    SetWindowLongA(hwnd, GWL_STYLE, style);
    ::InvalidateRect(hwnd, nullptr, FALSE);
    ::DragAcceptFiles(hwnd, (mode & HVM_DISABLED) ? FALSE : TRUE);
}

bool CDovraWnd::IsEditable() const
{
    return !(m_edit_mode & (HVM_READONLY | HVM_DISABLED)) && m_data->IsEditable();
}

void CDovraWnd::SetAddressDigits(int digits)
{
    // 0 picks the digits from the capacity and the address offset; an explicit count outside 1..8
    // becomes 8, so 12 gives 8.
    m_address_digits_auto = digits == 0;
    if (digits == 0)
        m_address_digits = address_digits_for_capacity(m_data->GetCapacity(), m_address_offset);
    else
        m_address_digits = (digits >= 1 && digits <= 8) ? digits : 8;
    if (GetSafeHwnd()) ::InvalidateRect(GetSafeHwnd(), nullptr, FALSE);
}

void CDovraWnd::SetAddressOffset(unsigned offset)
{
    m_address_offset = offset;
    // An explicit digit count is kept as it is; only automatic digits follow the offset.
    if (!m_address_digits_auto) return;
    const int digits = m_address_digits;
    SetAddressDigits(0);
    // The address column's width changes with its digits.
    if (m_address_digits != digits) RecalcLayout();
}

void CDovraWnd::SetGridLines(bool frame_lines, int kind)
{
    m_frame_lines = frame_lines;
    switch (kind) {
    // Kinds 1 to 4 give separator intervals of 2, 4, 8 and 16; any other kind is stored as 0 with
    // interval 1.
    case 1: m_separator_interval = 2; break;
    case 2: m_separator_interval = 4; break;
    case 3: m_separator_interval = 8; break;
    case 4: m_separator_interval = 16; break;
    default:
        kind = 0;
        m_separator_interval = 1;
        break;
    }
    m_separator_kind = kind;
    if (GetSafeHwnd()) ::InvalidateRect(GetSafeHwnd(), nullptr, FALSE);
}

void CDovraWnd::SetDefaultColors()
{
    m_colors.assign(color_count, 0);
    m_colors[color_frame] = GetSysColor(COLOR_BTNSHADOW);
    m_colors[color_split] = GetSysColor(COLOR_BTNSHADOW);
    m_colors[color_gauge] = GetSysColor(COLOR_BTNSHADOW);
    m_colors[color_find_text] = 0xFFFFFF;
    m_colors[color_find_back] = 0x008000;
    m_colors[color_second_cursor] = 0xFF7F7F;
    m_colors[color_text] = GetSysColor(COLOR_WINDOWTEXT);
    m_colors[color_back1] = GetSysColor(COLOR_WINDOW);
    m_colors[color_back2] = GetSysColor(COLOR_BTNFACE);
    m_colors[color_sel_text] = GetSysColor(COLOR_HIGHLIGHTTEXT);
    m_colors[color_sel_back] = GetSysColor(COLOR_HIGHLIGHT);
    m_colors[color_address1] = GetSysColor(COLOR_BTNSHADOW);
    m_colors[color_address2] = 0xC0C0C0;
    // The selection record keeps its own copy of the selection colours.
    m_selection.text_color = m_colors[color_sel_text];
    m_selection.back_color = m_colors[color_sel_back];
}

// ---- cursor and selection ----

unsigned CDovraWnd::GetVisibleByteCount() const
{
    const unsigned used = m_data->GetSize();
    // A top past the used size shows no bytes.
    if (m_top > used) return 0;
    // The product is taken in 64 bits: with used 100, top 96 and a 16-by-8 screen, the result is
    // min(128, 4) = 4.
    unsigned long long screen = static_cast<unsigned long long>(m_rows) * m_columns;
    unsigned long long rest = used - m_top;
    return static_cast<unsigned>(std::min(screen, rest));
}

void CDovraWnd::SetCursorPos(unsigned position, bool low_nibble)
{
    const unsigned capacity = m_data->GetCapacity();
    const unsigned used = m_data->GetSize();
    const unsigned p = clamp_to_capacity(position, capacity);
    // The previous cursor position is saved before anything moves.
    m_last_position = GetCursorPos();

    unsigned top = top_for_position(p, m_top, GetVisibleByteCount(), used, m_columns, m_rows);
    // Data that cannot be edited never puts the top past its used size; editable data may.
    if (!m_data->IsEditable() && top > used) top = used;
    const unsigned columns = m_columns ? m_columns : 1;
    // Top is rounded down to a row start: top 37 with 16 columns becomes 32.
    top -= top % columns;
    // The cursor is stored relative to top; a position above top becomes 0.
    m_cursor.SetIndex(p >= top ? p - top : 0, low_nibble);
    m_top = top;
    // The owner reads the new address inside the notification: top and cursor are set.
    if (GetSafeHwnd()) ScrollCursorIntoViewHorz(p);
    Notify(HVN_CURSOR_MOVED);
    if (!GetSafeHwnd()) return;
    ::InvalidateRect(GetSafeHwnd(), nullptr, FALSE);
    UpdateScrollBars(true);
    OnViewChanged();
}

bool CDovraWnd::SetSelection(unsigned start, unsigned end)
{
    const unsigned used = m_data->GetSize();
    // Fails when there is no data or start lies past it; an end past the data is cut to the last
    // byte.
    if (used == 0 || start >= used) return false;
    if (end > used - 1) end = used - 1;
    // end < start hides the selection, yet the call still returns true.
    if (end < start) {
        m_selection.shown = false;
    } else {
        m_selection.start = start;
        m_selection.end = end;
        m_selection.previous_end = end;
        m_selection.shown = true;
        // The cursor goes to the selection's end, on its low nibble.
        SetCursorPos(end, true);
    }
    if (GetSafeHwnd()) ::InvalidateRect(GetSafeHwnd(), nullptr, FALSE);
    return true;
}

bool CDovraWnd::JumpTo(const char* text)
{
    if (!text) return false;
    while (*text == ' ' || *text == '\t') ++text;
    int sign = 0;
    // The sign handed to jump_target is 1 for +, -1 for -, and 0 when neither is given.
    if (*text == '+' || *text == '-') {
        sign = *text == '+' ? 1 : -1;
        ++text;
    }
    long long n = 0;
    // The rest is evaluated as a hex expression; a failed evaluation leaves the cursor where it is
    // and returns false.
    if (!misc::calc_evaluate_hex(text, n)) return false;
    SetCursorPos(jump_target(sign, n, GetCursorPos(), m_data->GetCapacity(), m_address_offset), false);
    Notify(HVN_JUMPED);
    return true;
}

void CDovraWnd::GoToLastByte()
{
    const unsigned used = m_data->GetSize();
    // Empty data puts the cursor at 0.
    SetCursorPos(used ? used - 1 : 0, true);
}

void CDovraWnd::SetTopOffset(unsigned position, bool notify)
{
    // The same rule as in SetCursorPos: only editable data may have a top past its used size.
    if (!m_data->IsEditable() && position > m_data->GetSize()) position = m_data->GetSize();
    const unsigned columns = m_columns ? m_columns : 1;
    m_top = position - position % columns;
    if (!GetSafeHwnd()) return;
    ::InvalidateRect(GetSafeHwnd(), nullptr, FALSE);
    UpdateScrollBars(true);
    if (notify) OnViewChanged();
}

void CDovraWnd::NextPage()
{
    // The cursor moves to the new page's start only when the page change succeeds.
    if (m_data->SelectPage(m_data->GetCurrentPage() + 1)) SetCursorPos(0, false);
}

bool CDovraWnd::ShowPage(unsigned long long page)
{
    if (!m_data->SelectPage(page)) return false;
    const unsigned used = m_data->GetSize();
    // A cursor past the new page's data moves to its last byte.
    if (GetCursorPos() >= used && used) SetCursorPos(used - 1, false);
    Redraw();
    Notify(HVN_PAGE_CHANGED);
    return true;
}

void CDovraWnd::PreviousPage()
{
    unsigned long long page = m_data->GetCurrentPage();
    // Page 0 has no previous page, and page - 1 would wrap.
    if (page == 0) return;
    if (m_data->SelectPage(page - 1)) {
        unsigned used = m_data->GetSize();
        // The cursor lands on the last byte of the earlier page, on its low nibble.
        SetCursorPos(used ? used - 1 : 0, true);
    }
}

void CDovraWnd::SetGeometry(unsigned columns, unsigned rows)
{
    // Zero columns or rows become 1, so divisions by m_columns and m_rows never divide by zero.
    m_columns = columns ? columns : 1;
    m_rows = rows ? rows : 1;
    m_cursor.SetGeometry(m_columns, m_rows);
}

// ---- highlights and repainting ----

void CDovraWnd::RemoveHighlight(highlight_range* record)
{
    auto found = std::find(m_highlights.begin(), m_highlights.end(), record);
    // Records not in the list, and the selection, are left alone.
    if (found == m_highlights.end() || record == &m_selection) return;
    m_highlights.erase(found);
    // Marks tied to the record are forgotten before a possible delete, so none refer to a freed
    // record.
    m_marks.Forget(record);
    if (record->owned) delete record;
}

void CDovraWnd::DeleteOwnedHighlights()
{
    // k advances only when nothing is erased, because erase shifts the next record into slot k.
    for (size_t k = 0; k < m_highlights.size();) {
        highlight_range* h = m_highlights[k];
        if (h->owned && h != &m_selection) {
            m_marks.Forget(h);
            delete h;
            m_highlights.erase(m_highlights.begin() + k);
        } else {
            ++k;
        }
    }
}

bool CDovraWnd::ClipRangeToView(unsigned& from, unsigned& to) const
{
    const unsigned visible = GetVisibleByteCount();
    // Turns data positions into offsets from top: with top 32 and 64 visible bytes, the range
    // 20..40 becomes 0..8.
    if (m_top > m_data->GetSize() || visible == 0) return false;
    const unsigned last_visible = m_top + visible - 1;
    if (to < m_top || from > last_visible) return false;
    if (from < m_top) from = m_top;
    if (to > last_visible) to = last_visible;
    from -= m_top;
    to -= m_top;
    return true;
}

void CDovraWnd::InvalidateRange(unsigned from, unsigned to)
{
    HWND hwnd = GetSafeHwnd();
    if (!hwnd || from > to) return;
    // A multi-byte character may have begun earlier in the row, and a change may
    // decide whether the next row starts with the rest of a character.
    if (m_char_mode >= misc::char_mode_sjis && m_char_mode <= misc::char_mode_ucs2) {
        const unsigned columns = m_columns ? m_columns : 1;
        from -= from % columns;
        // to widens to the end of the following row: with 16 columns, to 5 gives (0 + 2) * 16 - 1
        // = 31, capped at the last cell of the screen.
        const unsigned long long next_row_end = (static_cast<unsigned long long>(to) / columns + 2) * columns - 1;
        const unsigned long long cells = static_cast<unsigned long long>(columns) * (m_rows ? m_rows : 1);
        to = static_cast<unsigned>(std::min(next_row_end, cells - 1));
        if (to < from) to = from;
    }
    for (const view_rect& r : Layout().RangeRects(from, to)) {
        // Rectangles are shifted by the horizontal scroll position into client coordinates.
        RECT rc = {r.left - m_horz_position, r.top, r.right - m_horz_position, r.bottom};
        ::InvalidateRect(hwnd, &rc, FALSE);
    }
}

void CDovraWnd::InvalidateRows(unsigned first, unsigned last)
{
    HWND hwnd = GetSafeHwnd();
    if (!hwnd || first > last || last < m_top) return;
    const unsigned columns = m_columns ? m_columns : 1;
    const unsigned rows = m_rows ? m_rows : 1;
    // Rows are counted from top; a range that starts above top starts at row 0.
    const unsigned top_row = (std::max(first, m_top) - m_top) / columns;
    if (top_row >= rows) return;
    // Kept in 64 bits so that the extra row added below cannot wrap.
    unsigned long long bottom_row = (last - m_top) / columns;
    // A multi-byte character may run on into the next row.
    if (m_char_mode >= misc::char_mode_sjis && m_char_mode <= misc::char_mode_ucs2) ++bottom_row;
    if (bottom_row > rows - 1) bottom_row = rows - 1;
    const view_layout l = Layout();
    RECT client;
    ::GetClientRect(hwnd, &client);
    // Invalidates the full client width, from the first row's top to the bottom of the last row.
    RECT rc = {client.left, l.RowTop(top_row), client.right, l.RowTop(static_cast<unsigned>(bottom_row) + 1)};
    ::InvalidateRect(hwnd, &rc, FALSE);
}

void CDovraWnd::RedrawSelection(bool clear)
{
    const unsigned used = m_data->GetSize();
    unsigned from = m_selection.RepaintFirst(), to = m_selection.RepaintLast();
    // The repaint range is cut to the used data before it is clipped to the view.
    if (used && to > used - 1) to = used - 1;
    if (from <= to && ClipRangeToView(from, to)) InvalidateRange(from, to);
    // The range is read before the selection is hidden, so the hidden selection's cells still get
    // repainted.
    if (clear) m_selection.shown = false;
}

void CDovraWnd::Redraw()
{
    if (!GetSafeHwnd()) return;
    ::InvalidateRect(GetSafeHwnd(), nullptr, FALSE);
    UpdateScrollBars(true);
}

// ---- marks on moving bytes ----

void CDovraWnd::data_watch::OnDataChanged(const xdata::data_change& change, xdata::change_cause cause)
{
    // Each data change moves the marks on highlights, with the memory's undo history passed along.
    view_.m_marks.Follow(view_.m_highlights, change, cause, view_.m_memory.GetUndoHistory());
}

void CDovraWnd::data_watch::OnRecordApplied(xdata::change_cause cause, unsigned long long record)
{
    view_.m_marks.Applied(view_.m_highlights, cause, record);
}

// ---- helpers ----

void CDovraWnd::Notify(unsigned code)
{
    // Notifications go out only when both this window and an owner window exist.
    if (GetSafeHwnd() && GetOwnerHwnd()) SendNotify(code);
}

unsigned char CDovraWnd::ByteAt(unsigned position) const
{
    // A byte outside the data reads as 0.
    if (position >= m_data->GetSize() || !m_data->GetData()) return 0;
    return m_data->GetData()[position];
}

xdata::XDtEdit* CDovraWnd::EditableData() const
{
    // Only the control's own memory counts as editable data; mapped data gives nullptr, so the
    // edit paths skip it.
    return m_data == &m_memory ? const_cast<xdata::XDtMem*>(&m_memory) : nullptr;
}

} // namespace dovra_wnd
} // namespace mfc
} // namespace tarno
