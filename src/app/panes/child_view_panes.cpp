// CChildView: what the view does for the docking panes.
#include "app/child_view.h"

#include "xdata/undo_group.h"

#include <new>

using namespace tarno::mfc::dovra_wnd;

// Answers an empty, read-only block when no data is attached. The size is read only when GetData
// gives bytes, so a null pointer never comes with a non-zero size. The editable flag copies the
// HVM_EDITABLE bit as it is at this moment.
dovra::data_block CChildView::StructData() const
{
    dovra::data_block block;
    if (!m_data)
        return block;
    block.bytes = m_data->GetData();
    block.size = block.bytes ? m_data->GetSize() : 0;
    block.editable = (m_edit_mode & HVM_EDITABLE) != 0;
    return block;
}

// Refuses unless the data is editable, first is not past last, the block holds exactly last -
// first + 1 bytes and last lies inside the data. For example, first 4 and last 7 need a 4-byte
// block and at least 8 bytes of data.
bool CChildView::WriteStructBytes(unsigned first, unsigned last, const tarno::xdata::XDtBase& block)
{
    tarno::xdata::XDtEdit* data = EditableData();
    if (!data || !(m_edit_mode & HVM_EDITABLE) || last < first || block.GetSize() != last - first + 1 ||
        last >= data->GetSize())
        return false;
    bool written = false;
    try {
        // The undo group makes the replacement a single undo step. Running out of memory leaves
        // written false rather than throwing to the caller.
        tarno::xdata::undo_group step(*data);
        written = data->ReplaceRange(first, last, block, true);
    } catch (const std::bad_alloc&) {
        // Nothing changed, or what changed is journalled and can be undone.
    }
    // Once the checks pass, the view repaints and sends HVN_DATA_CHANGED whatever the outcome, so
    // the panes re-read what the data now holds.
    Invalidate(FALSE);
    SendNotify(HVN_DATA_CHANGED);
    return written;
}

// A range whose first lies past its last hides that part. The struct range sets the struct
// highlight; the member range becomes the selection, with the cursor on its first byte and the
// current nibble side kept.
void CChildView::ShowStructMember(unsigned struct_first, unsigned struct_last, unsigned member_first,
                                  unsigned member_last)
{
    m_struct_highlight.shown = struct_first <= struct_last;
    if (m_struct_highlight.shown) {
        m_struct_highlight.start = struct_first;
        m_struct_highlight.end = struct_last;
    }
    if (member_first <= member_last) {
        m_selection.start = member_first;
        m_selection.end = member_last;
        m_selection.previous_end = member_last;
        m_selection.shown = true;
        SetCursorPos(member_first, m_cursor.low_nibble);
    } else {
        m_selection.shown = false;
    }
    // Repaints only once the window exists.
    if (m_hWnd)
        Invalidate(FALSE);
}

void CChildView::HideStructHighlight()
{
    m_struct_highlight.shown = false;
    if (m_hWnd)
        Invalidate(FALSE);
}
