/*
 * The classic frame window. PreCreateWindow takes its rectangle and pane mode from the settings.
 * OnCreate then builds the splitter, the view, the three second panes, the icons, the toolbar and
 * the bars, and it opens the command-line files last. The pane mode (0..2, or 3 for none) picks
 * which of the struct pane, palette or console sits in the splitter's second place, and each of
 * the three modes remembers its own split size. Commands go first to the calculator box's
 * clipboard handlers, then to the splitter, the console and the frame. Notifications from the view
 * and the struct pane trigger re-analysis and palette refreshes, and OnClose writes the state back
 * to the settings.
 */
#include "classic/main_frame.h"

#include "app/app_resource.h"
#include "app/buffer_capacity.h"
#include "app/frame_commands.h"
#include "app/instance_views.h"
#include "app/panes/pane_pallet.h"
#include "app/panes/struct_pane_notify.h"
#include "app/script_view.h"
#include "app/settings_keys.h"
#include "app/window_placement.h"
#include "classic/calc_commands.h"
#include "classic/classic_resource.h"
#include "classlib/cmd_ui.h"
#include "classlib/resource.h"
#include "classlib/wait_cursor.h"
#include "mfc/term_wnd/term_wnd_resource.h"
#include "registory/settings_store.h"
#include "script/script_request.h"

using tarno::mfc::split_control::WM_SPLIT_SIZE;
using tarno::registory::settings_lookup;

namespace {

// One settings key for each pane mode 0..2, indexed by m_pane_mode; mode_none has no size of its
// own.
const char* const split_size_keys[3] = {"1stPainS", "1stPainP", "1stPainL"};
// A mode whose size is 0 opens at the size a first start gives it.
const int default_split_size = 175;

// Keys that act wherever the focus is in the frame: the bars, the console, the
// script slots and the file commands. The others edit or move in the data and act
// only while the view has the focus.
bool key_works_everywhere(UINT id)
{
    return id == ID_VIEW_CALC_BAR || id == ID_LUA_RUN || id == ID_LUA_STOP ||
           (id >= ID_CLASSIC_SLOT_FIRST && id <= ID_CLASSIC_SLOT_LAST) || id == ID_FILE_NEW || id == ID_FILE_OPEN ||
           id == ID_FILE_SAVE || id == ID_FILE_PRINT;
}

} // namespace

BEGIN_MESSAGE_MAP(CMainFrame, CFrameWnd)
    ON_WM_CREATE()
    ON_WM_SETFOCUS()
    ON_WM_CLOSE()
    ON_WM_DESTROY()
    ON_COMMAND(ID_APP_EXIT, OnAppExit)
    ON_MESSAGE(WM_SETMESSAGESTRING, OnSetMessageString)
    ON_MESSAGE(WM_SPLIT_SIZE, OnSplitSize)
    ON_COMMAND(ID_PANE_STRUCT, OnPaneStruct)
    ON_UPDATE_COMMAND_UI(ID_PANE_STRUCT, OnUpdatePaneMode)
    ON_COMMAND(ID_PANE_PALETTE, OnPanePalette)
    ON_UPDATE_COMMAND_UI(ID_PANE_PALETTE, OnUpdatePaneMode)
    ON_COMMAND(ID_PANE_LUA, OnPaneLua)
    ON_UPDATE_COMMAND_UI(ID_PANE_LUA, OnUpdatePaneMode)
    ON_COMMAND_RANGE(ID_CLASSIC_SLOT_FIRST, ID_CLASSIC_SLOT_LAST, OnScriptSlot)
    ON_COMMAND(ID_CALC_ENTER, OnCalcEnter)
    ON_COMMAND_EX(ID_VIEW_CALC_BAR, OnCalcBarToggle)
    ON_UPDATE_COMMAND_UI(ID_VIEW_CALC_BAR, OnUpdateControlBarMenu)
    ON_COMMAND(ID_EDIT_COPY, OnEditCopy)
    ON_COMMAND(ID_EDIT_CUT, OnEditCut)
    ON_COMMAND(ID_EDIT_PASTE, OnEditPaste)
    ON_UPDATE_COMMAND_UI(ID_EDIT_COPY, OnUpdateEditBox)
    ON_UPDATE_COMMAND_UI(ID_EDIT_CUT, OnUpdateEditBox)
    ON_UPDATE_COMMAND_UI(ID_EDIT_PASTE, OnUpdateEditBox)
END_MESSAGE_MAP()

CMainFrame::CMainFrame() : m_wndSplit(1) {}

CMainFrame::~CMainFrame()
{
    // The reduced table is built lazily in PreTranslateMessage and belongs to the frame.
    if (m_everywhere_keys)
        ::DestroyAcceleratorTable(m_everywhere_keys);
}

// ---------------------------------------------------------------- creation

BOOL CMainFrame::PreCreateWindow(CREATESTRUCTA& cs)
{
    if (!CFrameWnd::PreCreateWindow(cs))
        return FALSE;
    WNDCLASSA wc = {};
    wc.lpfnWndProc = ::DefWindowProcA;
    wc.hInstance = resource_instance();
    wc.lpszClassName = dovra::main_frame_class_name;
    // A failed class registration throws, so the frame is never created.
    if (!register_window_class(wc))
        throw_resource_exception();
    cs.lpszClass = dovra::main_frame_class_name;
    cs.dwExStyle &= ~WS_EX_CLIENTEDGE;
    long width = settings_lookup("WinWidth").GetInt();
    long height = settings_lookup("WinHeight").GetInt();
    // Sizes below 10 are raised to 10; for example, a stored width of 0 opens a 10-pixel-wide
    // frame.
    width = width < 10 ? 10 : width;
    height = height < 10 ? 10 : height;
    // A stored value outside 0..3, for example 7, becomes mode_none.
    m_pane_mode = valid_pane_mode(settings_lookup("ShowStruct").GetInt());
    int x = settings_lookup("WinPosX").GetInt();
    int y = settings_lookup("WinPosY").GetInt();
    // The stored rectangle, for example x 100 and width 600 giving right 700, passes through
    // frame_rect_beside_instances, and its result is where the frame is created.
    RECT r = dovra::frame_rect_beside_instances(RECT{x, y, static_cast<LONG>(x + width), static_cast<LONG>(y + height)});
    cs.x = r.left;
    cs.y = r.top;
    cs.cx = r.right - r.left;
    cs.cy = r.bottom - r.top;
    return TRUE;
}

bool CMainFrame::CreatePanes()
{
    if (!m_wndStruct.CreatePane(&m_wndSplit))
        return false;
    // The lambda reads the view's data at each call, so the struct pane can refresh itself later
    // when it steps or edits.
    m_wndStruct.m_source = [this] { return m_wndView.StructData(); };
    // The rows are set before CreatePane so the palette's OnInitDialog shows them.
    m_wndPalette.m_formats = dovra::split_palette_setting(settings_lookup("Palette").GetString());
    m_wndPalette.m_view = &m_wndView;
    if (!m_wndPalette.CreatePane(&m_wndSplit))
        return false;
    if (!dovra::set_up_scripts(&m_wndView))
        return false;
    // The console is registered globally here; OnDestroy clears the pointer only while it still
    // points at this console.
    tarno::mfc::term_wnd::g_command_console = &m_wndLua;
    m_wndLua.SetScriptRequest(&tarno::script::shared_script_request);
    // The first prompt follows the messages of the files the frame opens at its
    // start (ProcessCommandLine lets it go).
    m_wndLua.HoldPrompt(true);
    // The console starts empty; the splitter gives it its size once it is set as a pane.
    RECT empty = {0, 0, 0, 0};
    if (!m_wndLua.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL, empty, &m_wndSplit, 0xE901))
        return false;
    // SWP_FRAMECHANGED makes the added client edge show at once.
    m_wndLua.ModifyStyleEx(0, WS_EX_CLIENTEDGE, SWP_FRAMECHANGED);
    return true;
}

int CMainFrame::OnCreate(LPCREATESTRUCTA cs)
{
    if (CFrameWnd::OnCreate(cs) == -1)
        return -1;
    // The splitter has to exist first, because it is the parent of the view and of every second
    // pane.
    if (!m_wndSplit.Create(this))
        return -1;
    unsigned capacity = dovra::capacity_from_size_option(m_options.size());
    m_wndView.m_ctrl_tab_to_parent = true;
    m_wndView.m_plugin_first_id = 34000;
    if (!m_wndView.CreateView(&m_wndSplit, capacity, m_options.ini_path(), 99,
                              WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL, 0))
        return -1;
    if (!CreatePanes())
        return -1;
    m_wndSplit.SetPane(&m_wndView, true, true);
    // Sizes are read per mode; a stored 0 is replaced by the default only when that mode opens.
    for (int mode = 0; mode < 3; ++mode)
        m_split_sizes[mode] = settings_lookup(split_size_keys[mode]).GetInt();
    CWnd* second[3] = {&m_wndStruct, &m_wndPalette, &m_wndLua};
    // Only the current mode's pane stays visible; in mode_none all three are hidden.
    for (int mode = 0; mode < 3; ++mode)
        if (mode != m_pane_mode)
            second[mode]->ShowWindow(SW_HIDE);
    // In mode_none the struct pane still takes the second place, but it is not shown.
    if (m_pane_mode == mode_none)
        m_wndSplit.SetPane(&m_wndStruct, false, false);
    else
        m_wndSplit.SetPane(second[m_pane_mode], false, true);
    // For example, mode 1 with a stored size of 0 opens at 175, and mode_none also sets 175
    // although nothing is shown.
    int size = m_pane_mode == mode_none ? 0 : m_split_sizes[m_pane_mode];
    m_wndSplit.SetSplitPos(size == 0 ? default_split_size : size);
    m_wndSplit.SetActivePane(true);

    // The icons are loaded at the system's large and small icon sizes.
    HICON big = static_cast<HICON>(LoadImageA(resource_instance(), MAKEINTRESOURCEA(IDI_CLASSIC_FRAME), IMAGE_ICON,
                                              GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON), 0));
    HICON small = static_cast<HICON>(LoadImageA(resource_instance(), MAKEINTRESOURCEA(IDI_CLASSIC_FRAME), IMAGE_ICON,
                                                GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), 0));
    SendMessage(WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(big));
    SendMessage(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small));

    // A failed toolbar, or a failed colour bitmap, makes creation fail.
    if (!m_wndToolBar.CreateEx(this, TBSTYLE_FLAT,
                               WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP | CBRS_BORDER_BOTTOM | CBRS_TOOLTIPS | CBRS_FLYBY,
                               RECT{0, 0, 0, 0}, AFX_IDW_TOOLBAR) ||
        !m_wndToolBar.LoadColorToolBar(IDR_MAINFRAME, 1))
        return -1;
    if (!m_wndCalcBar.Create(this, IDD_CALC_BAR, CBRS_ALIGN_TOP, ID_VIEW_CALC_BAR))
        return -1;
    if (!settings_lookup("ShowCalcBar").GetInt())
        ShowControlBar(&m_wndCalcBar, FALSE, FALSE);
    // Puts the bar's stored data into its controls; Enter in it then returns the focus to the
    // view.
    m_wndCalcBar.UpdateData(FALSE);
    m_wndCalcBar.m_focus_target = &m_wndView;
    if (!m_wndStatusBar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_BOTTOM | CBRS_BORDER_TOP, AFX_IDW_STATUS_BAR))
        return -1;
    m_wndStatusBar.SetLayout(false, true);
    if (!settings_lookup("ShowStatusBar").GetInt())
        ShowControlBar(&m_wndStatusBar, FALSE, FALSE);
    RecalcLayout();
    // This comes last, so the view, the panes and the console all exist when the files open and
    // their messages are written.
    ProcessCommandLine();
    return 0;
}

void CMainFrame::ProcessCommandLine()
{
    dovra::open_command_line_files(m_wndView, m_options);
    m_wndLua.HoldPrompt(false);
}

// ---------------------------------------------------------------- pane modes

void CMainFrame::SetPaneMode(int mode)
{
    // The size of the mode being left is saved first; mode_none has no slot.
    if (m_pane_mode >= 0 && m_pane_mode < 3)
        m_split_sizes[m_pane_mode] = m_wndSplit.GetSplitPos();
    // Choosing the mode already shown switches to none, and the split position stays as it is.
    if (mode == m_pane_mode) {
        m_pane_mode = mode_none;
        return;
    }
    // For example, mode 2 with a saved size of 0 opens at 175.
    int size = m_split_sizes[mode];
    // A mode never opens with no room at all.
    m_wndSplit.SetSplitPos(size == 0 ? default_split_size : size);
    m_pane_mode = mode;
}

void CMainFrame::ShowSecondPane(CWnd* pane)
{
    // The previous pane is hidden so that at most one second pane is visible. When toggling off,
    // the same pane is passed again and is only set as not shown.
    CWnd* shown = m_wndSplit.GetPaneWindow(false);
    if (shown && shown != pane)
        shown->ShowWindow(SW_HIDE);
    m_wndSplit.SetPane(pane, false, m_pane_mode != mode_none);
    m_wndSplit.SetActivePane(true);
}

void CMainFrame::OnPaneStruct()
{
    // SetPaneMode must run before ShowSecondPane, which reads the new m_pane_mode to decide
    // whether to show the pane.
    SetPaneMode(mode_struct);
    ShowSecondPane(&m_wndStruct);
    UpdateStructPane(false, false);
}

void CMainFrame::OnPanePalette()
{
    SetPaneMode(mode_palette);
    ShowSecondPane(&m_wndPalette);
    // The palette is rebuilt so it matches the view as the pane appears; UpdateStructPane then
    // drops the view's struct highlight.
    RefreshPalette();
    UpdateStructPane(false, false);
}

void CMainFrame::OnPaneLua()
{
    SetPaneMode(mode_lua);
    ShowSecondPane(&m_wndLua);
    // Leaving struct mode for the console also clears the view's struct highlight through
    // UpdateStructPane.
    UpdateStructPane(false, false);
}

void CMainFrame::OnUpdatePaneMode(CCmdUI* ui)
{
    // This relies on ID_PANE_STRUCT, ID_PANE_PALETTE and ID_PANE_LUA being consecutive. Menu items
    // get a radio mark and toolbar buttons a check; in mode_none none is marked.
    int mode = static_cast<int>(ui->m_nID) - ID_PANE_STRUCT;
    if (ui->m_pMenu && mode == m_pane_mode)
        ui->SetRadio(TRUE);
    else
        ui->SetCheck(mode == m_pane_mode);
}

LRESULT CMainFrame::OnSplitSize(WPARAM wp, LPARAM)
{
    // The splitter reports its new size in wp; it is ignored while no mode shows.
    if (m_pane_mode >= 0 && m_pane_mode < 3)
        m_split_sizes[m_pane_mode] = static_cast<int>(wp);
    return 0;
}

void CMainFrame::UpdateStructPane(bool follow_cursor, bool report_member)
{
    // This can be called before the view exists.
    if (!m_wndView.m_hWnd)
        return;
    if (m_pane_mode == mode_struct) {
        // When following the cursor the pane analyses at the cursor position; otherwise it keeps
        // its own offset.
        m_wndStruct.SetDataAndAnalyze(m_wndView.StructData(), follow_cursor, m_wndView.GetCursorPos(),
                                      report_member);
        return;
    }
    m_wndView.HideStructHighlight();
}

void CMainFrame::RefreshPalette()
{
    m_wndPalette.Refresh();
}

// ---------------------------------------------------------------- focus and routing

void CMainFrame::OnSetFocus(CWnd*)
{
    // The frame keeps no focus of its own and hands it to the splitter.
    if (m_wndSplit.m_hWnd)
        m_wndSplit.SetFocus();
}

bool CMainFrame::CalcBoxHasFocus() const
{
    HWND focus = ::GetFocus();
    // const_cast is needed only because Edit() is not const.
    return focus && m_wndCalcBar.m_hWnd && focus == const_cast<CCalcBar&>(m_wndCalcBar).Edit().m_hWnd;
}

BOOL CMainFrame::OnCmdMsg(UINT id, int code, void* extra, void* handler_info)
{
    // While the box has the focus, the clipboard commands skip the splitter and the console, so
    // the frame's handlers below act on the box and not on the view.
    if ((id == ID_EDIT_COPY || id == ID_EDIT_CUT || id == ID_EDIT_PASTE) && CalcBoxHasFocus())
        return CFrameWnd::OnCmdMsg(id, code, extra, handler_info);
    // Otherwise the splitter, which holds the view and the visible pane, gets the first chance,
    // then the console, then the frame.
    if (m_wndSplit.m_hWnd && m_wndSplit.OnCmdMsg(id, code, extra, handler_info))
        return TRUE;
    if (m_wndLua.m_hWnd && m_wndLua.OnCmdMsg(id, code, extra, handler_info))
        return TRUE;
    return CFrameWnd::OnCmdMsg(id, code, extra, handler_info);
}

BOOL CMainFrame::PreTranslateMessage(MSG* message)
{
    if (message->message >= WM_KEYFIRST && message->message <= WM_KEYLAST) {
        HWND focus = ::GetFocus();
        // Only keys typed in a child of the frame other than the view take the reduced path; keys
        // in the view, or outside the frame, go through the full table.
        if (focus && focus != m_wndView.m_hWnd && ::IsChild(m_hWnd, focus)) {
            // A first call with null returns the table's entry count; the second call copies the
            // entries.
            if (!m_everywhere_keys && m_accelerators.IsLoaded()) {
                HACCEL all = m_accelerators.GetSafeHandle();
                std::vector<ACCEL> keys(static_cast<size_t>(::CopyAcceleratorTableA(all, nullptr, 0)));
                ::CopyAcceleratorTableA(all, keys.data(), static_cast<int>(keys.size()));
                std::vector<ACCEL> kept;
                for (const ACCEL& key : keys)
                    if (key_works_everywhere(key.cmd))
                        kept.push_back(key);
                // If no key qualifies, the handle stays null and the build is tried again on later
                // keys.
                if (!kept.empty())
                    m_everywhere_keys = ::CreateAcceleratorTableA(kept.data(), static_cast<int>(kept.size()));
            }
            // Returning here skips the base class, so the full accelerator table never acts
            // outside the view.
            return m_everywhere_keys && ::TranslateAcceleratorA(m_hWnd, m_everywhere_keys, message);
        }
    }
    return CFrameWnd::PreTranslateMessage(message);
}

void CMainFrame::OnUpdateEditBox(CCmdUI* ui)
{
    // Enabled only while the box has the focus; the splitter may answer the update first.
    ui->Enable(CalcBoxHasFocus());
}

void CMainFrame::OnEditCopy()
{
    // The focus is checked again, since the command can arrive by a key after the focus has moved.
    if (CalcBoxHasFocus())
        m_wndCalcBar.Edit().SendMessage(WM_COPY);
}

void CMainFrame::OnEditCut()
{
    if (CalcBoxHasFocus())
        m_wndCalcBar.Edit().SendMessage(WM_CUT);
}

void CMainFrame::OnEditPaste()
{
    if (CalcBoxHasFocus())
        m_wndCalcBar.Edit().SendMessage(WM_PASTE);
}

BOOL CMainFrame::OnNotify(WPARAM wp, LPARAM lp, LRESULT* result)
{
    NMHDR* header = reinterpret_cast<NMHDR*>(lp);
    // The view's notifications get their result from OnViewNotify. Struct pane and console
    // notifications are answered with 0, and any others go to the base class.
    if (m_wndView.m_hWnd && header->hwndFrom == m_wndView.m_hWnd) {
        OnViewNotify(header, result);
        return TRUE;
    }
    if (m_wndStruct.m_hWnd && header->hwndFrom == m_wndStruct.m_hWnd) {
        OnStructPaneNotify(header);
        *result = 0;
        return TRUE;
    }
    if (m_wndLua.m_hWnd && header->hwndFrom == m_wndLua.m_hWnd) {
        *result = 0;
        return TRUE;
    }
    return CFrameWnd::OnNotify(wp, lp, result);
}

void CMainFrame::OnViewNotify(NMHDR* header, LRESULT* result)
{
    using namespace tarno::mfc::dovra_wnd;
    *result = TRUE;
    switch (header->code) {
    case HVN_FOUND:
    case HVN_JUMPED:
        // The jump is recorded, then the struct pane analyses at the cursor.
        m_wndView.RecordJump();
        UpdateStructPane(true, false);
        break;
    case HVN_NOT_FOUND:
        m_wndView.m_prompt->show_message(IDS_NOT_FOUND);
        break;
    case HVN_REPLACED:
    // The data changed under the current offset, so the struct pane re-reads at its own offset and
    // the palette is rebuilt.
    case HVN_DATA_CHANGED:
        UpdateStructPane(false, false);
        RefreshPalette();
        break;
    case HVN_FILE_DROPPED:
    case HVN_PAGE_CHANGED:
    case HVN_LOADED_TRUNCATED:
    case HVN_LOADED_PAGED:
    case HVN_VIEW_SYNCED:
        // These move the view's position, so the struct pane follows the cursor.
        UpdateStructPane(true, false);
        break;
    case HVN_CURSOR_MOVED:
        // A plain cursor move refreshes only the palette; the struct pane does not follow it.
        RefreshPalette();
        break;
    case HVN_CTRL_TAB:
        // A hidden bar takes no focus.
        if (m_wndCalcBar.m_hWnd && m_wndCalcBar.IsWindowVisible())
            m_wndCalcBar.Combo().SetFocus();
        break;
    case HVN_STRUCT_DEFINED: {
        auto* notify = reinterpret_cast<dovra::struct_defined_notify*>(header);
        // 0 tells the script that the definition was taken.
        *result = notify->definition && m_wndStruct.AddDefinition(*notify->definition) == 0 ? 0 : TRUE;
        break;
    }
    default:
        break;
    }
}

void CMainFrame::OnStructPaneNotify(NMHDR* header)
{
    switch (header->code) {
    case dovra::SPN_WRITE_DATA:
        // The pane asks the frame to write an edited value into the view's data.
        dovra::write_struct_block(m_wndView, *reinterpret_cast<dovra::write_data_notify*>(header));
        break;
    case dovra::SPN_SHOW_RANGE: {
        auto* ranges = reinterpret_cast<dovra::show_range_notify*>(header);
        m_wndView.ShowStructMember(ranges->struct_first, ranges->struct_last, ranges->member_first,
                                   ranges->member_last);
        break;
    }
    case dovra::SPN_ANALYZE_CURSOR:
        // This completes the pane's at-cursor button: the pane does not know the cursor, so the
        // frame analyses there and reports the selected member.
        UpdateStructPane(true, true);
        break;
    default:
        break;
    }
}

LRESULT CMainFrame::OnSetMessageString(WPARAM wp, LPARAM lp)
{
    if (m_wndStatusBar.m_hWnd)
        m_wndStatusBar.SetLayout(wp != AFX_IDS_IDLEMESSAGE, false);
    return CFrameWnd::OnSetMessageString(wp, lp);
}

// ---------------------------------------------------------------- bar, slots

void CMainFrame::OnCalcEnter()
{
    // The focus is recorded first, because a message box opened during the call moves it.
    bool typing_in_box = CalcBoxHasFocus();
    dovra::carry_out_calc_bar_line(m_wndCalcBar, m_wndView.m_hWnd, [this](const std::string& text) {
        ::MessageBoxA(m_hWnd, text.c_str(), nullptr, MB_OK | MB_ICONEXCLAMATION);
    });
    // A message box on the way (a failed calculation, a find without a match) gives
    // the focus to the frame when it closes, and so to the view, where the next line
    // the user types would go into the data: it goes back to the box.
    if (typing_in_box && m_wndCalcBar.IsWindowVisible() && !CalcBoxHasFocus())
        m_wndCalcBar.Edit().SetFocus();
}

BOOL CMainFrame::OnCalcBarToggle(UINT id)
{
    // Checked before the toggle, since once the bar is hidden this can no longer be known.
    bool had_focus = m_wndCalcBar.m_hWnd && ::IsChild(m_wndCalcBar.m_hWnd, ::GetFocus());
    BOOL handled = OnBarCheck(id);
    // The focus never stays in a hidden bar.
    if (had_focus && !m_wndCalcBar.IsWindowVisible())
        m_wndView.SetFocus();
    return handled;
}

void CMainFrame::OnScriptSlot(UINT id)
{
    // For example, the command ID_CLASSIC_SLOT_FIRST + 3 runs slot 3.
    dovra::run_script_slot(static_cast<int>(id - ID_CLASSIC_SLOT_FIRST), this, m_wndLua);
}

// ---------------------------------------------------------------- closing

void CMainFrame::OnAppExit()
{
    // Posting lets the exit run through OnClose, with its save question, after the current command
    // returns.
    PostMessage(WM_CLOSE);
}

void CMainFrame::OnClose()
{
    // A close from outside (another program, the taskbar) while a dialog or message
    // box of this window waits for its answer would end the view under it: the
    // question is answered first, and the close then comes again from the user.
    if (!IsWindowEnabled())
        return;
    // The user can cancel at the unsaved-changes question, and the frame then stays open.
    if (!m_wndView.SaveModified())
        return;
    // The normal rectangle, also of a minimised or maximised window.
    RECT r;
    // Settings are written only for a valid, non-empty rectangle; otherwise the mode, the sizes
    // and the bars are not stored either.
    if (dovra::normal_window_rect(m_hWnd, r) && r.right > r.left && r.bottom > r.top) {
        settings_lookup("WinPosX").SetInt(r.left);
        settings_lookup("WinPosY").SetInt(r.top);
        settings_lookup("WinWidth").SetInt(r.right - r.left);
        settings_lookup("WinHeight").SetInt(r.bottom - r.top);
        settings_lookup("ShowStruct").SetInt(m_pane_mode);
        for (int mode = 0; mode < 3; ++mode)
            settings_lookup(split_size_keys[mode]).SetInt(m_split_sizes[mode]);
        settings_lookup("ShowCalcBar").SetInt(m_wndCalcBar.IsWindowVisible() ? 1 : 0);
        settings_lookup("ShowStatusBar").SetInt(m_wndStatusBar.IsWindowVisible() ? 1 : 0);
    }
    // DestroyWindow leads to OnDestroy and then PostNcDestroy, which may delete this object.
    DestroyWindow();
}

void CMainFrame::OnDestroy()
{
    CFrameWnd::OnDestroy();
    dovra::store_script_settings();
    // The global is cleared only while it still refers to this console, so nothing reaches it
    // after it is destroyed.
    if (tarno::mfc::term_wnd::g_command_console == &m_wndLua)
        tarno::mfc::term_wnd::g_command_console = nullptr;
}

void CMainFrame::PostNcDestroy()
{
    CFrameWnd::PostNcDestroy();
    // The owner sets the flag only after LoadFrame succeeds; before that, the creator deletes a
    // failed frame itself.
    if (m_delete_on_destroy)
        delete this;
}
