// The view's fill and select-range commands.
#include "app/app_resource.h"
#include "app/child_view.h"
#include "app/tools/fill_plan.h"
#include "app/tools/fill_select_dialogs.h"
#include "classlib/wait_cursor.h"
#include "registory/settings_store.h"
#include "xdata/undo_group.h"

#include <cstdlib>
#include <new>

using namespace tarno::mfc::dovra_wnd;
using tarno::registory::settings_lookup;

void CChildView::OnFill()
{
    tarno::xdata::XDtEdit* data = EditableData();
    if (!ToolEnabled(ID_TOOL_FILL) || !data)
        return;
    dovra::CDlgDovraEdit dialog(*m_prompt, CWnd::FromHandle(FrameWindow()));
    dialog.m_digits = m_address_digits;
    bool selection = m_selection.shown;
    if (selection) {
        dialog.m_start = m_selection.First();
        dialog.m_end = m_selection.Last();
    } else {
        dialog.m_start = static_cast<unsigned>(settings_lookup("FillStartAddress").GetInt());
        dialog.m_end = static_cast<unsigned>(settings_lookup("FillEndAddress").GetInt());
    }
    dialog.m_byte = static_cast<BYTE>(settings_lookup("FillData").GetInt());
    dialog.m_kind = settings_lookup("FillType").GetInt();
    if (dialog.DoModal() != IDOK)
        return;
    settings_lookup("FillStartAddress").SetInt(static_cast<int>(dialog.m_start));
    settings_lookup("FillEndAddress").SetInt(static_cast<int>(dialog.m_end));
    settings_lookup("FillData").SetInt(dialog.m_byte);
    settings_lookup("FillType").SetInt(dialog.m_kind);

    CWaitCursor wait;
    // Checked before anything changes: a fill that does not fit leaves the data,
    // the selection and the journal as they were.
    dovra::fill_plan plan;
    if (!dovra::plan_fill(dialog.m_start, dialog.m_end, selection, data->GetSize(), data->GetCapacity(), plan)) {
        m_prompt->show_message(IDS_BAD_RANGE);
        return;
    }
    // The bytes are made in the block itself: one copy of them, however large.
    unsigned n = static_cast<unsigned>(plan.count);
    tarno::xdata::XDtMem block;
    try {
        block.Reallocate(n, nullptr, n);
    } catch (const std::bad_alloc&) {
        m_prompt->show_message(IDS_TOOL_NO_MEMORY);
        return;
    }
    dovra::fill_bytes(dialog.m_kind, dialog.m_byte, block.GetBuffer(), n, [] { return std::rand(); });
    FlushHighlights(HIGHLIGHT_FIND_MATCH);
    try {
        // One fill, one undo step.
        tarno::xdata::undo_group step(*data);
        if (plan.replace)
            data->ReplaceRange(plan.remove_first, plan.remove_last, block, true);
        else
            data->InsertBlock(plan.insert_at, block, true);
    } catch (const std::bad_alloc&) {
        // The journal ran out of memory: what was done is journalled and can be undone.
        m_prompt->show_message(IDS_TOOL_NO_MEMORY);
    }
    m_selection.shown = false;
    SetCursorPos(plan.insert_at, false);
    SendNotify(HVN_DATA_CHANGED);
    Invalidate(FALSE);
    UpdateScrollBars(true);
}

void CChildView::OnSelectRange()
{
    if (!ToolEnabled(ID_SELECT_RANGE))
        return;
    dovra::CDlgDovraSelect dialog(*m_prompt, CWnd::FromHandle(FrameWindow()));
    dialog.m_digits = m_address_digits;
    if (m_selection.shown) {
        dialog.m_start = m_selection.First();
        dialog.m_end = m_selection.Last();
    }
    if (dialog.DoModal() != IDOK)
        return;
    unsigned size = m_data->GetSize();
    if (dialog.m_start >= size) {
        m_prompt->show_message(IDS_BAD_RANGE);
        return;
    }
    // The end is clamped to the data; the cursor goes on it (low nibble).
    SetSelection(dialog.m_start, dialog.m_end);
    Invalidate(FALSE);
}
