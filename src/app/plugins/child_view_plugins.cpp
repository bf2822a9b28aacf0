// The view's plugins: loading the enabled DLLs with their menu, and running a
// plugin function's edit actions on the data.
#include "app/app_resource.h"
#include "app/child_view.h"
#include "app/plugins/plugin_setting.h"
#include "classlib/resource.h"
#include "classlib/wait_cursor.h"
#include "misc/win32_util.h"
#include "registory/settings_store.h"
#include "xdata/undo_group.h"

#include <memory>
#include <new>

using namespace tarno::mfc::dovra_wnd;

namespace {

const unsigned plugin_id_count = 257;

// The position of a popup on a menu bar, or -1.
int popup_position(HMENU bar, HMENU popup)
{
    int count = bar ? ::GetMenuItemCount(bar) : 0;
    for (int i = 0; i < count; ++i)
        if (::GetSubMenu(bar, i) == popup)
            return i;
    return -1;
}

// first + length - 1 without passing 0xFFFFFFFF; false for length 0.
bool last_of(unsigned first, unsigned length, unsigned& last)
{
    if (length == 0 || static_cast<unsigned long long>(first) + length - 1 > 0xFFFFFFFFull)
        return false;
    last = first + length - 1;
    return true;
}

} // namespace

void CChildView::LoadPlugins()
{
    UnloadPlugins();
    std::string text = tarno::registory::settings_lookup("Plugin").GetString();
    for (const dovra::plugin_entry& entry : dovra::parse_plugin_setting(text))
        if (entry.enabled)
            LoadPlugin(entry.path);
    HWND frame = FrameWindow();
    HMENU bar = frame ? ::GetMenu(frame) : nullptr;
    if (!m_plugins.empty() && bar) {
        std::string title;
        load_resource_string(IDS_PLUGIN_MENU, title);
        ::AppendMenuA(bar, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(m_plugin_menu.GetSafeHmenu()),
                      title.c_str());
        ::DrawMenuBar(frame);
    }
}

bool CChildView::LoadPlugin(const std::string& path)
{
    HMODULE module = ::LoadLibraryA(path.c_str());
    if (!module)
        return false;
    // The same DLL listed twice (the system hands back the same module): it is
    // initialised already, so it only gives back the reference just taken.
    for (const dovra::plugin_record& r : m_plugins)
        if (r.module == module) {
            ::FreeLibrary(module);
            return false;
        }
    dovra::plugin_record record;
    unsigned long long version = tarno::misc::own_file_version();
    HWND frame = FrameWindow();
    const unsigned end_id = m_plugin_first_id + plugin_id_count;
    if (!dovra::find_plugin_exports(module, record) ||
        !record.check_version(static_cast<DWORD>(version), static_cast<DWORD>(version >> 32)) ||
        !record.init_dll(m_hWnd) || !frame || !::GetMenu(frame)) {
        dovra::release_plugin(module);
        return false;
    }
    // Names are asked for only while the ids stay in the routed range: later ids
    // would stand for other commands, and a plugin that never says "no more"
    // would never end the loop.
    unsigned id = m_plugin_first_id + m_plugin_items;
    const char* name = id < end_id ? record.get_func_name(id) : nullptr;
    if (!name) {
        dovra::release_plugin(module);
        return false;
    }
    while (name) {
        m_plugin_menu.AppendMenu(MF_STRING, id, name);
        ++m_plugin_items;
        id = m_plugin_first_id + m_plugin_items;
        name = id < end_id ? record.get_func_name(id) : nullptr;
    }
    record.next_id = id;
    m_plugins.push_back(record);
    return true;
}

void CChildView::UnloadPlugins()
{
    for (dovra::plugin_record& r : m_plugins) {
        r.exit_dll();
        ::FreeLibrary(r.module);
    }
    m_plugins.clear();
    m_plugin_items = 0;
    HMENU popup = m_plugin_menu.GetSafeHmenu();
    if (!popup)
        return;
    HWND frame = FrameWindow();
    HMENU bar = frame ? ::GetMenu(frame) : nullptr;
    int position = popup_position(bar, popup);
    if (position >= 0) {
        // Taken off the bar, never destroyed with it: the view keeps its popup.
        ::RemoveMenu(bar, position, MF_BYPOSITION);
        ::DrawMenuBar(frame);
    }
    while (m_plugin_menu.GetMenuItemCount() > 0)
        m_plugin_menu.DeleteMenu(0, MF_BYPOSITION);
}

void CChildView::GetMarkRanges(std::vector<dovra::mark_range>& list) const
{
    list.clear();
    for (const highlight_range* h : m_highlights)
        if (h->kind == HIGHLIGHT_USER_MARK)
            list.push_back({h->First(), h->Last() - h->First() + 1, {0, 0}});
}

void CChildView::OnUpdatePluginCommand(CCmdUI* ui)
{
    // Both programs' ids are routed here; only this view's own are its plugins'.
    ui->Enable(!m_plugins.empty() && OwnsPluginId(ui->m_nID));
}

bool CChildView::OwnsPluginId(unsigned id) const
{
    return id >= m_plugin_first_id && id < m_plugin_first_id + plugin_id_count;
}

void CChildView::ApplyPluginDataAction(const dovra::plugin_action& a)
{
    auto& data = static_cast<tarno::xdata::XDtEdit&>(*m_data);
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(static_cast<uintptr_t>(a.pointer));
    unsigned last = 0;
    // Refused before anything is copied: a length the data cannot hold, a range
    // past the top of the address space, or bytes that are not there.
    bool block_ok = last_of(a.address, a.value, last) && a.value <= data.GetCapacity() && bytes;
    switch (a.kind) {
    case dovra::action_overwrite:
        data.SetAt(a.address, static_cast<unsigned char>(a.value), true);
        break;
    case dovra::action_replace:
        if (block_ok) {
            tarno::xdata::XDtMem copy;
            copy.Reallocate(a.value, bytes, a.value);
            data.ReplaceRange(a.address, last, copy, true);
        }
        break;
    case dovra::action_insert_byte:
        data.InsertByte(a.address, static_cast<unsigned char>(a.value), true);
        break;
    case dovra::action_insert_bytes:
        if (block_ok)
            data.InsertBuffer(a.address, bytes, a.value, true);
        break;
    case dovra::action_delete:
        if (last_of(a.address, a.value, last))
            data.DeleteRange(a.address, last, true);
        break;
    default:
        break;
    }
}

void CChildView::OnPluginCommand(UINT id)
{
    if (m_plugins.empty() || !OwnsPluginId(id))
        return;
    const dovra::plugin_record* plugin = nullptr;
    for (const dovra::plugin_record& r : m_plugins)
        if (r.next_id > id) {
            plugin = &r;
            break;
        }
    if (!plugin)
        return;
    std::vector<dovra::mark_range> marks;
    GetMarkRanges(marks);
    dovra::mark_list list = {marks.data(), marks.data() + marks.size(), marks.data() + marks.capacity()};
    auto refresh = [&](dovra::plugin_info& info) {
        info.data = m_data->GetSize() ? const_cast<unsigned char*>(m_data->GetData()) : nullptr;
        info.size = m_data->GetSize();
    };
    dovra::plugin_info info = {};
    refresh(info);
    info.start = m_selection.shown ? m_selection.First() : GetCursorPos();
    info.length = m_selection.shown ? m_selection.Last() - m_selection.First() + 1 : 0;
    info.capacity = m_data->IsEditable() ? m_data->GetCapacity() : 0;
    info.marks = &list;
    if (!plugin->modify_data(id, &info))
        return;

    CWaitCursor wait;
    bool changed = false, refused = false, marks_changed = false;
    unsigned last_position = 0;
    {
        // One undo step for the whole run.
        std::unique_ptr<tarno::xdata::undo_group> group;
        if (m_data->IsEditable())
            group.reset(new tarno::xdata::undo_group(static_cast<tarno::xdata::XDtEdit&>(*m_data)));
        while (const dovra::plugin_action* next = plugin->get_action()) {
            const dovra::plugin_action a = *next;
            unsigned last = 0;
            if (a.kind == dovra::action_stop)
                break;
            switch (a.kind) {
            case dovra::action_none:
                continue;
            case dovra::action_select:
                if (last_of(a.address, a.value, last))
                    SetSelection(a.address, last);
                continue;
            case dovra::action_add_mark:
                if (last_of(a.address, a.value, last))
                    marks_changed |= AddMark(a.address, last, a.pointer, a.back, false);
                continue;
            case dovra::action_delete_mark:
                if (last_of(a.address, a.value, last))
                    marks_changed |= DeleteMark(a.address, last);
                continue;
            default:
                break;
            }
            if (!m_data->IsEditable()) {
                refused = true;
                continue;
            }
            changed = true;
            try {
                ApplyPluginDataAction(a);
            } catch (unsigned) {
                // A position the data model refuses: the next action goes on.
            } catch (const std::bad_alloc&) {
            }
            last_position = a.address;
            refresh(info);
            if (marks_changed) {
                GetMarkRanges(marks);
                list = {marks.data(), marks.data() + marks.size(), marks.data() + marks.capacity()};
                marks_changed = false;
            }
        }
    }
    if (changed) {
        SendNotify(HVN_DATA_CHANGED);
        SetCursorPos(last_position, false);
        Invalidate(FALSE);
        UpdateScrollBars(true);
    } else {
        Invalidate(FALSE);
    }
    if (refused)
        m_prompt->show_message(IDS_PLUGIN_READ_ONLY);
}
