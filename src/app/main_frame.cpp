/*
 * Implements dovra2's main frame. PreCreateWindow registers the frame class that other instances
 * look for and sizes the window from the stored rectangle, placed beside the other instances.
 * OnCreate then builds the view, toolbar, status bar and docking panes, and opens the command-line
 * files last. Key messages skip the frame's accelerators when they are editing keys in a pane's
 * edit box; otherwise the frame's own table is tried before the base one. Notifications from the
 * Struct pane, Command pane and view are consumed here. Closing asks to save, stores the normal
 * rectangle and destroys the window, and a heap frame then deletes itself.
 */
#include "app/main_frame.h"

#include "app/app_resource.h"
#include "app/buffer_capacity.h"
#include "app/frame_commands.h"
#include "app/instance_views.h"
#include "app/instance_arguments.h"
#include "app/window_placement.h"
#include "classlib/resource.h"
#include "registory/settings_store.h"

using tarno::registory::settings_lookup;

BEGIN_MESSAGE_MAP(CMainFrame, CFrameWndEx)
    ON_WM_CREATE()
    ON_WM_CLOSE()
    ON_WM_DESTROY()
    ON_COMMAND(ID_APP_EXIT, OnAppExit)
    ON_COMMAND_RANGE(ID_SCRIPT_SLOT_FIRST, ID_SCRIPT_SLOT_LAST, OnScriptSlotCommand)
    ON_MESSAGE(WM_SETMESSAGESTRING, OnSetMessageString)
    ON_COMMAND(ID_PANE_STRUCT, OnPaneStruct)
    ON_COMMAND(ID_PANE_PALETTE, OnPanePalette)
    ON_COMMAND(ID_PANE_LUA, OnPaneCommand)
    ON_UPDATE_COMMAND_UI_RANGE(ID_PANE_STRUCT, ID_PANE_LUA, OnUpdatePane)
    ON_COMMAND(ID_NEXT_PANE, OnNextPane)
    ON_COMMAND(ID_PREV_PANE, OnPrevPane)
END_MESSAGE_MAP()

CMainFrame::CMainFrame()
{
    // Struct definitions closed by scripts go to the Struct pane; 0 tells the
    // script it was added.
    m_struct_receiver = [this](const dovra::pending_struct& definition) {
        // This is false while the Struct pane has no window, so definitions that arrive before the
        // panes exist are not taken.
        return m_wndStruct.m_hWnd && m_wndStruct.AddDefinition(definition) == 0;
    };
}

// ---------------------------------------------------------------- creation

RECT CMainFrame::InitialRect()
{
    int x = settings_lookup("WinPosX").GetInt();
    int y = settings_lookup("WinPosY").GetInt();
    int width = settings_lookup("WinWidth").GetInt();
    int height = settings_lookup("WinHeight").GetInt();
    // Zero keeps the defaults of a first start.
    RECT stored = {x, y, x + (width > 0 ? width : 640), y + (height > 0 ? height : 480)};
    return dovra::frame_rect_beside_instances(stored);
}

BOOL CMainFrame::PreCreateWindow(CREATESTRUCTA& cs)
{
    WNDCLASSA wc = {};
    wc.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS;
    wc.lpfnWndProc = ::DefWindowProcA;
    wc.hInstance = resource_instance();
    // EnumInstanceViewsProc in other instances recognises this frame by this class name.
    wc.lpszClassName = dovra::main_frame_class_name;
    if (!register_window_class(wc))
        throw_resource_exception();
    cs.lpszClass = dovra::main_frame_class_name;
    cs.dwExStyle &= ~WS_EX_CLIENTEDGE;
    RECT r = InitialRect();
    cs.x = r.left;
    cs.y = r.top;
    cs.cx = r.right - r.left;
    cs.cy = r.bottom - r.top;
    return TRUE;
}

BOOL CMainFrame::LoadFrame(UINT resource_id, DWORD style, CWnd* parent, void* context)
{
    if (!CFrameWndEx::LoadFrame(resource_id, style, parent, context))
        return FALSE;
    m_frame_keys.Load(IDR_FRAME_KEYS);
    return TRUE;
}

int CMainFrame::OnCreate(LPCREATESTRUCTA cs)
{
    if (CFrameWndEx::OnCreate(cs) == -1)
        return -1;
    HICON big = static_cast<HICON>(LoadImageA(resource_instance(), MAKEINTRESOURCEA(IDI_MAINFRAME), IMAGE_ICON,
                                              GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON), 0));
    HICON small = static_cast<HICON>(LoadImageA(resource_instance(), MAKEINTRESOURCEA(IDI_MAINFRAME), IMAGE_ICON,
                                                GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), 0));
    SendMessage(WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(big));
    SendMessage(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small));

    // The -size option sets the capacity of the view's buffer.
    unsigned capacity = dovra::capacity_from_size_option(m_options.size());
    if (!m_wndView.CreateView(this, capacity, m_options.ini_path()))
        return -1;
    SetActiveView(&m_wndView);
    if (!m_wndToolBar.CreateEx(this) || !m_wndToolBar.LoadToolBar(IDR_MAINFRAME))
        return -1;
    std::string name;
    load_resource_string(IDS_TOOLBAR_NAME, name);
    m_wndToolBar.SetWindowText(name.c_str());
    if (!m_wndStatusBar.Create(this))
        return -1;
    // Forcing the layout builds the two-pane status bar right after creation, whatever m_one_pane
    // holds.
    m_wndStatusBar.SetLayout(false, true);
    AddControlBar(&m_wndToolBar);
    AddControlBar(&m_wndStatusBar);
    if (!CreatePanes())
        return -1;
    RecalcLayout();
    // The command-line files open only after the view, the bars and the panes all exist.
    ProcessCommandLine();
    return 0;
}

void CMainFrame::ProcessCommandLine()
{
    dovra::open_command_line_files(m_wndView, m_options);
    m_wndPaneLua.Console().HoldPrompt(false);
}

// ---------------------------------------------------------------- routing

BOOL CMainFrame::PreTranslateMessage(MSG* message)
{
    // Messages other than key messages skip both the edit-box exemption and the frame's table.
    if (message->message < WM_KEYFIRST || message->message > WM_KEYLAST)
        return CFrameWndEx::PreTranslateMessage(message);
    // An edit box in a pane (a struct value, say) keeps its own editing keys.
    char class_name[16] = {};
    // A key-down in an Edit-class window inside the dock panel returns FALSE when IsEditBoxKey
    // accepts it, so no accelerator translates it and the box gets the key itself.
    if ((message->message == WM_KEYDOWN || message->message == WM_SYSKEYDOWN) && m_dock_panel.m_hWnd &&
        ::IsChild(m_dock_panel.m_hWnd, message->hwnd) && ::GetClassNameA(message->hwnd, class_name, sizeof class_name) &&
        lstrcmpiA(class_name, "Edit") == 0 &&
        IsEditBoxKey(static_cast<UINT>(message->wParam), (GetKeyState(VK_CONTROL) & 0x8000) != 0,
                     (GetKeyState(VK_SHIFT) & 0x8000) != 0, (GetKeyState(VK_MENU) & 0x8000) != 0))
        return FALSE;
    // The frame's table is tried before the base PreTranslateMessage, so its keys win over the
    // main accelerators.
    if (m_frame_keys.Translate(m_hWnd, message))
        return TRUE;
    return CFrameWndEx::PreTranslateMessage(message);
}

BOOL CMainFrame::OnNotify(WPARAM wp, LPARAM lp, LRESULT* result)
{
    NMHDR* header = reinterpret_cast<NMHDR*>(lp);
    // Struct pane notifications are handled and marked as done, so the base class never sees them.
    if (header->hwndFrom && header->hwndFrom == m_wndStruct.m_hWnd) {
        OnStructPaneNotify(header);
        *result = TRUE;
        return TRUE;
    }
    // The Command pane's notifications end here.
    if (m_wndPaneLua.m_hWnd && (header->hwndFrom == m_wndPaneLua.m_hWnd || ::IsChild(m_wndPaneLua, header->hwndFrom))) {
        *result = TRUE;
        return TRUE;
    }
    if (header->hwndFrom == m_wndView.m_hWnd && m_wndView.m_hWnd) {
        if (header->code == HVN_STRUCT_DEFINED) {
            // 0 tells the script that the definition was taken.
            *result = TakeStructDefinition(*reinterpret_cast<dovra::struct_defined_notify*>(header)) ? 0 : TRUE;
            return TRUE;
        }
        OnViewNotify(header);
        *result = TRUE;
        return TRUE;
    }
    return CFrameWndEx::OnNotify(wp, lp, result);
}

void CMainFrame::OnViewNotify(NMHDR* header)
{
    using namespace tarno::mfc::dovra_wnd;
    switch (header->code) {
    // A successful find and a jump are both recorded as jumps.
    case HVN_FOUND:
    case HVN_JUMPED:
        m_wndView.RecordJump();
        break;
    case HVN_NOT_FOUND:
        m_wndView.m_prompt->show_message(IDS_NOT_FOUND);
        break;
    default:
        break;
    }
    OnViewNotifyPanes(header);
}

LRESULT CMainFrame::OnSetMessageString(WPARAM wp, LPARAM lp)
{
    if (m_wndStatusBar.m_hWnd)
        m_wndStatusBar.SetLayout(wp != AFX_IDS_IDLEMESSAGE, false);
    return CFrameWndEx::OnSetMessageString(wp, lp);
}

// ---------------------------------------------------------------- closing

void CMainFrame::OnAppExit()
{
    // Posting WM_CLOSE sends Exit through OnClose, so the save question and the storing of the
    // rectangle happen there too.
    PostMessage(WM_CLOSE);
}

void CMainFrame::StoreWindowRect()
{
    RECT r;
    if (!dovra::normal_window_rect(m_hWnd, r))
        return;
    // A zero width or height is not stored, so the previous size stays; InitialRect would in any
    // case turn zero into the defaults.
    if (r.right - r.left != 0)
        settings_lookup("WinWidth").SetInt(r.right - r.left);
    if (r.bottom - r.top != 0)
        settings_lookup("WinHeight").SetInt(r.bottom - r.top);
    settings_lookup("WinPosX").SetInt(r.left);
    settings_lookup("WinPosY").SetInt(r.top);
}

void CMainFrame::PostNcDestroy()
{
    CFrameWndEx::PostNcDestroy();
    // m_delete_on_destroy is set only for a frame created on the heap; after the delete, the
    // object must not be touched again.
    if (m_delete_on_destroy)
        delete this;
}

void CMainFrame::OnClose()
{
    // A close from outside (another program, the taskbar) while a dialog or message
    // box of this window waits for its answer would end the view under it: the
    // question is answered first, and the close then comes again from the user.
    if (!IsWindowEnabled())
        return;
    // A false from SaveModified leaves the window open with its rectangle not stored.
    if (!m_wndView.SaveModified())
        return;
    // The rectangle is stored while the window handle is still valid, before DestroyWindow.
    StoreWindowRect();
    DestroyWindow();
}
