// The view's sort command and its two jumps (extended jump and jump history).
#include "app/app_resource.h"
#include "app/child_view.h"
#include "app/tools/dlg_dovra_exchange.h"
#include "app/tools/jump_dialogs.h"
#include "app/tools/jump_marks.h"
#include "app/tools/sort_plan.h"
#include "classlib/wait_cursor.h"
#include "xdata/undo_group.h"

#include <new>

using namespace tarno::mfc::dovra_wnd;

namespace {

// The extended jump's byte order and width, kept for the process only.
int g_jump_order = 1;
int g_jump_width = 2;

} // namespace

void CChildView::OnSort()
{
    tarno::xdata::XDtEdit* data = EditableData();
    if (!ToolEnabled(ID_TOOL_SORT) || !data)
        return;
    unsigned long long size = data->GetSize();
    unsigned long long start = m_selection.First();
    unsigned long long stop = static_cast<unsigned long long>(m_selection.Last()) + 1;
    if (stop > size)
        stop = size;
    // Fewer than two selected bytes inside the data: nothing to rearrange.
    if (start >= stop || stop - start < 2)
        return;
    dovra::CDlgDovraExchange dialog(static_cast<unsigned>(start), static_cast<unsigned>(stop), CWnd::FromHandle(FrameWindow()));
    if (dialog.DoModal() != IDOK || dialog.m_order.size() != dialog.m_unit)
        return;
    for (unsigned char& position : dialog.m_order)
        if (position >= dialog.m_unit)
            return;
    CWaitCursor wait;
    unsigned first = dialog.m_start, last = dialog.m_corrected_end;
    // The rearranged units are written back as one block change, so the journal
    // grows by the range once rather than by a record per byte.
    try {
        tarno::xdata::XDtMem block(last - first + 1);
        block.Assign(data->GetData() + first, last - first + 1);
        dovra::sort_bytes(block.GetBuffer(), block.GetSize(), dialog.m_order);
        FlushHighlights(HIGHLIGHT_FIND_MATCH);
        tarno::xdata::undo_group step(*data);
        data->ReplaceRange(first, last, block, true);
    } catch (const std::bad_alloc&) {
        // Nothing changed, or what changed is journalled and can be undone.
        m_prompt->show_message(IDS_TOOL_NO_MEMORY);
    }
    m_selection.shown = false;
    Invalidate(FALSE);
    SendNotify(HVN_DATA_CHANGED);
}

void CChildView::OnJumpEx()
{
    if (!ToolEnabled(ID_JUMP_EX))
        return;
    unsigned cursor = GetCursorPos();
    unsigned size = m_data->GetSize();
    const unsigned char* bytes = m_data->GetData();
    unsigned value = cursor < size && bytes ? dovra::jump_ex_value(bytes + cursor, size - cursor) : 0;
    dovra::CDlgDovraJumpEx dialog(value, CWnd::FromHandle(FrameWindow()));
    dialog.m_order = g_jump_order;
    dialog.m_width = g_jump_width;
    if (dialog.DoModal() != IDOK)
        return;
    g_jump_order = dialog.m_order;
    g_jump_width = dialog.m_width;
    JumpTo(dialog.m_address);
}

void CChildView::OnJumpHistory()
{
    if (!ToolEnabled(ID_JUMP_HISTORY))
        return;
    dovra::CDlgDovraJumpHist dialog(m_jump_history, m_hWnd, CWnd::FromHandle(FrameWindow()));
    if (dialog.DoModal() != IDOK)
        return;
    SetCursorPos(dialog.m_chosen, false);
    SendNotify(HVN_VIEW_SYNCED);
}
