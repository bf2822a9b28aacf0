// CMainFrame: the docking panes, their commands and what the view and the Struct
// pane tell them.
#include "app/app_resource.h"
#include "app/frame_commands.h"
#include "app/main_frame.h"
#include "classlib/cmd_ui.h"
#include "classlib/resource.h"
#include "registory/settings_store.h"
#include "xdata/xdt_mem.h"

using tarno::registory::settings_lookup;

// Creates the pane as a visible child with a 400 by 400 starting rectangle, then gives it a small
// icon sized from the system metrics. Only a failed creation answers false.
bool CMainFrame::CreatePane(CDockablePane& pane, const char* caption, UINT id, UINT icon)
{
    RECT rect = {0, 0, 400, 400};
    if (!pane.Create(caption, this, rect, TRUE, id, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN))
        return false;
    HICON small = static_cast<HICON>(::LoadImageA(resource_instance(), MAKEINTRESOURCEA(icon), IMAGE_ICON,
                                                  GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), 0));
    pane.SetIcon(small, FALSE);
    return true;
}

bool CMainFrame::CreatePanes()
{
    // Set before the pane is created because the pane's OnCreate already analyses through this
    // function. The lambda fetches the view's block on every call.
    m_wndStruct.m_source = [this] { return m_wndView.StructData(); };
    if (!CreatePane(m_wndStruct, "Struct", ID_PANE_STRUCT_WND, IDI_PANE_STRUCT))
        return false;
    if (!SetUpScripts())
        return false;
    if (!CreateCommandPane())
        return false;
    // The formats and the view must be in place before creation, because the pane's OnCreate fills
    // its list from m_formats at once.
    m_wndPalette.m_formats = dovra::split_palette_setting(settings_lookup("Palette").GetString());
    m_wndPalette.m_view = &m_wndView;
    if (!CreatePane(m_wndPalette, "Palette", ID_PANE_PALETTE_WND, IDI_PANE_PALETTE))
        return false;
    // Each tab shows and becomes active as it is docked: Palette ends active.
    return DockPane(&m_wndStruct) && DockPane(&m_wndPaneLua) && DockPane(&m_wndPalette);
}

// True only when all three panes have windows.
bool CMainFrame::PanesExist() const
{
    return m_wndStruct.m_hWnd && m_wndPaneLua.m_hWnd && m_wndPalette.m_hWnd;
}

// Alt counts only with Backspace and no other modifier. Ctrl without Shift counts with C, V, X, Z,
// A, Y or Insert, and Shift without Ctrl with Insert or Delete. Any other mix, such as
// Ctrl+Shift+C, answers false.
bool CMainFrame::IsEditBoxKey(UINT key, bool ctrl, bool shift, bool alt)
{
    if (alt)
        return key == VK_BACK && !ctrl && !shift;
    if (ctrl && !shift)
        return key == 'C' || key == 'V' || key == 'X' || key == 'Z' || key == 'A' || key == 'Y' || key == VK_INSERT;
    if (shift && !ctrl)
        return key == VK_INSERT || key == VK_DELETE;
    return false;
}

// ---------------------------------------------------------------- notifications

void CMainFrame::AnalyzeStructAtCursor(bool report_member)
{
    // Analyses at the view's cursor, not at the pane's own offset.
    m_wndStruct.Analyze(false, m_wndView.GetCursorPos(), report_member);
}

void CMainFrame::OnViewNotifyPanes(NMHDR* header)
{
    using namespace tarno::mfc::dovra_wnd;
    // The view reports loads and moves while the frame is still being made.
    if (!PanesExist())
        return;
    // These codes change what lies under the cursor, so the Struct pane re-reads there, but only
    // while it is visible. The Palette is left as it is for them.
    switch (header->code) {
    case HVN_FOUND:
    case HVN_JUMPED:
    case HVN_FILE_DROPPED:
    case HVN_PAGE_CHANGED:
    case HVN_LOADED_TRUNCATED:
    case HVN_LOADED_PAGED:
    case HVN_VIEW_SYNCED:
        if (m_wndStruct.IsVisible())
            AnalyzeStructAtCursor(false);
        break;
    // After a data change the Struct pane re-reads at its own offset, keeping its place, and the
    // Palette re-evaluates. A plain cursor move only refreshes the Palette.
    case HVN_REPLACED:
    case HVN_DATA_CHANGED:
        if (m_wndStruct.IsVisible())
            m_wndStruct.Analyze(false, m_wndStruct.Offset(), false);
        m_wndPalette.Refresh();
        break;
    case HVN_CURSOR_MOVED:
        m_wndPalette.Refresh();
        break;
    default:
        break;
    }
}

void CMainFrame::OnStructPaneNotify(NMHDR* header)
{
    switch (header->code) {
    case dovra::SPN_WRITE_DATA:
        // The cast relies on the header starting the larger notify structure the Struct pane sends
        // with this code.
        dovra::write_struct_block(m_wndView, *reinterpret_cast<dovra::write_data_notify*>(header));
        break;
    case dovra::SPN_SHOW_RANGE: {
        auto* ranges = reinterpret_cast<dovra::show_range_notify*>(header);
        if (m_wndView.m_hWnd)
            m_wndView.ShowStructMember(ranges->struct_first, ranges->struct_last, ranges->member_first,
                                       ranges->member_last);
        break;
    }
    // The pane cannot know the cursor, so the frame answers with the view's position. Passing true
    // also reports the selected member's range.
    case dovra::SPN_ANALYZE_CURSOR:
        if (m_wndView.m_hWnd)
            AnalyzeStructAtCursor(true);
        break;
    default:
        break;
    }
}

// ---------------------------------------------------------------- commands

void CMainFrame::TogglePane(CDockablePane& pane)
{
    // Showing passes TRUE as the activate argument so the pane also becomes active. Hiding passes
    // FALSE throughout.
    if (pane.IsVisible())
        pane.ShowPane(FALSE, FALSE, FALSE);
    else
        pane.ShowPane(TRUE, FALSE, TRUE);
}

void CMainFrame::OnPaneStruct()
{
    TogglePane(m_wndStruct);
}

void CMainFrame::OnPanePalette()
{
    TogglePane(m_wndPalette);
}

void CMainFrame::OnPaneCommand()
{
    TogglePane(m_wndPaneLua);
}

void CMainFrame::OnUpdatePane(CCmdUI* ui)
{
    // Any ID other than the Struct and Palette commands maps to the command pane, so this one
    // handler checks all three menu items.
    CDockablePane& pane = ui->m_nID == ID_PANE_STRUCT    ? static_cast<CDockablePane&>(m_wndStruct)
                          : ui->m_nID == ID_PANE_PALETTE ? static_cast<CDockablePane&>(m_wndPalette)
                                                         : m_wndPaneLua;
    ui->SetCheck(pane.IsVisible() ? 1 : 0);
}

void CMainFrame::OnNextPane()
{
    // Shows and activates the command pane and gives its console the focus.
    m_wndPaneLua.ShowPane(TRUE, FALSE, TRUE);
    m_wndPaneLua.Console().SetFocus();
}

void CMainFrame::OnPrevPane()
{
    // Returns the focus to the view.
    m_wndView.SetFocus();
}
