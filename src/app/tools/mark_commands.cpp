// The view's mark commands: quick mark, the marks dialog, next and previous mark
// and the range under the cursor.
#include "app/app_resource.h"
#include "app/child_view.h"
#include "app/tools/dlg_dovra_mark.h"
#include "app/tools/jump_marks.h"
#include "registory/settings_store.h"

using namespace tarno::mfc::dovra_wnd;
using tarno::registory::settings_lookup;

void CChildView::OnQuickMark()
{
    // Without a selection the mark covers only the byte at the cursor; with one, it covers the
    // selection's first to last byte, in the stored mark colours.
    unsigned first = GetCursorPos(), last = first;
    if (m_selection.shown) {
        first = m_selection.First();
        last = m_selection.Last();
    }
    AddMark(first, last, static_cast<COLORREF>(settings_lookup("MarkText").GetInt()),
            static_cast<COLORREF>(settings_lookup("MarkBack").GetInt()), true);
}

void CChildView::OnMarksDialog()
{
    dovra::CDlgDovraMark dialog(*m_prompt, CWnd::FromHandle(FrameWindow()));
    dialog.m_text_color = static_cast<COLORREF>(settings_lookup("MarkText").GetInt());
    dialog.m_back_color = static_cast<COLORREF>(settings_lookup("MarkBack").GetInt());
    // Only HIGHLIGHT_USER_MARK ranges go to the dialog; other highlight kinds are neither shown
    // nor touched.
    dialog.m_ask_path = m_ask_marks_path;
    for (const highlight_range* h : m_highlights)
        if (h->kind == HIGHLIGHT_USER_MARK)
            dialog.m_rows.push_back(dovra::mark_row_of(h->First(), h->Last(), h->text_color, h->back_color));
    if (dialog.DoModal() != IDOK)
        return;
    // On OK all user marks are dropped and rebuilt from the rows; a cancel returns above and
    // leaves them as they were.
    FlushHighlights(HIGHLIGHT_USER_MARK);
    for (const dovra::mark_row& row : dialog.m_rows) {
        if (row.size() != 4)
            continue;
        // Each field goes through mark_number, so "0x" text, octal and decimal all read, and
        // unreadable text becomes 0.
        AppendMark(dovra::mark_number(row[0]), dovra::mark_number(row[1]),
                   static_cast<COLORREF>(dovra::mark_number(row[2])), static_cast<COLORREF>(dovra::mark_number(row[3])));
    }
    // Repaints only when the view window exists.
    if (m_hWnd)
        Invalidate(FALSE);
}

void CChildView::MoveToMark(bool forward)
{
    // Stepping between marks is refused while a selection is shown.
    if (!ToolEnabled(forward ? ID_MARK_NEXT : ID_MARK_PREVIOUS) || m_selection.shown)
        return;
    if (!StepToMark(forward))
        m_prompt->show_message(IDS_NOT_FOUND);
}

bool CChildView::StepToMark(bool forward)
{
    unsigned found = 0;
    // The cursor stays put when no navigable range starts beyond it in that direction.
    if (!dovra::next_mark_position(m_highlights, GetCursorPos(), forward, found))
        return false;
    SetCursorPos(found, false);
    SendNotify(HVN_JUMPED);
    return true;
}

void CChildView::OnNextMark()
{
    MoveToMark(true);
}

void CChildView::OnPrevMark()
{
    MoveToMark(false);
}

void CChildView::OnSelectMarkAtCursor()
{
    if (m_selection.shown)
        return;
    const highlight_range* h = dovra::range_at(m_highlights, GetCursorPos());
    if (!h)
        return;
    unsigned first = h->First(), last = h->Last();
    // The selection takes the range's bounds, previous_end matches its end, and the cursor goes to
    // its last byte.
    m_selection.start = first;
    m_selection.end = last;
    m_selection.previous_end = last;
    m_selection.shown = true;
    SetCursorPos(last, true);
    Invalidate(FALSE);
}
