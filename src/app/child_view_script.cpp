// CChildView: the data shared with script threads and the struct definitions
// scripts build.
#include "app/child_view.h"
#include "app/script_view.h"

// Both data objects get the same lock from dovra::view_data_lock(), so changes to the memory
// buffer and to the mapped file are tied to one shared lock, whichever of them the view shows.
void CChildView::ShareDataWithScripts()
{
    m_memory.SetChangeLock(&dovra::view_data_lock());
    m_mapped.SetChangeLock(&dovra::view_data_lock());
}

int CChildView::CreatePendingStruct(const std::string& name)
{
    dovra::pending_struct def;
    // The handle returned is the counter after the increment, which is the same value stored in
    // the definition.
    def.handle = ++m_struct_counter;
    def.name = name;
    m_pending_structs.push_back(std::move(def));
    return m_struct_counter;
}

dovra::pending_struct* CChildView::FindPendingStruct(int handle)
{
    for (dovra::pending_struct& def : m_pending_structs)
        if (def.handle == handle)
            return &def;
    return nullptr;
}

bool CChildView::ClosePendingStruct(int handle)
{
    for (auto it = m_pending_structs.begin(); it != m_pending_structs.end(); ++it) {
        if (it->handle != handle)
            continue;
        dovra::struct_defined_notify notify = {};
        notify.definition = &*it;
        // Without a window nothing is sent and the answer is TRUE, so the call returns false; with
        // a window, a notify answer of 0 gives true. The entry is erased only after the send,
        // since notify points into the list.
        LRESULT answer = m_hWnd ? SendNotify(HVN_STRUCT_DEFINED, &notify.header) : TRUE;
        m_pending_structs.erase(it);
        return answer == 0;
    }
    return false;
}
