// The view's tool commands: when each is enabled, and the helpers they share.
#include "app/app_resource.h"
#include "app/child_view.h"
#include "app/tools/jump_marks.h"
#include "classlib/cmd_ui.h"

using namespace tarno::mfc::dovra_wnd;

bool CChildView::ToolEnabled(UINT id) const
{
    unsigned size = m_data->GetSize();
    bool selection = m_selection.shown;
    switch (id) {
    case ID_TOOL_FILL:
        return (m_edit_mode & HVM_EDITABLE) != 0;
    case ID_TOOL_SORT:
        return (m_edit_mode & HVM_EDITABLE) && size != 0 && selection;
    case ID_TOOL_SUM_HASH:
    case ID_TOOL_CRC:
    case ID_CHAR_COPY:
        return size != 0 && selection;
    case ID_TOOL_NUMERIC:
        // With a selection the tool is always offered; without one it needs a byte under the
        // cursor.
        return selection ? true : size > GetCursorPos();
    case ID_MARK_NEXT:
    case ID_MARK_PREVIOUS:
        return dovra::has_navigable_ranges(m_highlights);
    case ID_SELECT_RANGE:
    case ID_JUMP_EX:
        return size != 0;
    case ID_JUMP_HISTORY:
        return !m_jump_history.empty();
    default:
        return true;
    }
}

void CChildView::OnUpdateTool(CCmdUI* ui)
{
    ui->Enable(ToolEnabled(ui->m_nID));
}

tarno::xdata::XDtEdit* CChildView::EditableData()
{
    // Returns data only while the view shows its own memory buffer and that buffer is editable;
    // callers stop on null.
    return m_data == &m_memory && m_memory.IsEditable() ? &m_memory : nullptr;
}

// first and last are meaningful only when it returns true; last is clamped into the data, e.g.
// size 0x100 and a selection to 0x120 give last 0xFF.
bool CChildView::SelectionInData(unsigned& first, unsigned& last) const
{
    unsigned size = m_data->GetSize();
    if (!m_selection.shown || size == 0 || !m_data->GetData())
        return false;
    first = m_selection.First();
    last = m_selection.Last();
    if (first >= size)
        return false;
    if (last >= size)
        last = size - 1;
    return true;
}
