// Window class, creation and message map of the hex view.
#include "mfc/dovra_wnd/dovra_wnd.h"

#include "classlib/resource.h"
#include "mfc/dovra_wnd/command_ids.h"

namespace tarno {
namespace mfc {
namespace dovra_wnd {

BEGIN_MESSAGE_MAP(CDovraWnd, CWnd)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_SIZE()
    ON_WM_VSCROLL()
    ON_WM_HSCROLL()
    ON_WM_SYSCOLORCHANGE()
    ON_WM_GETDLGCODE()
    ON_WM_KEYDOWN()
    ON_WM_CHAR()
    ON_WM_SETFOCUS()
    ON_WM_KILLFOCUS()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_MOUSEMOVE()
    ON_WM_TIMER()
    ON_WM_MOUSEWHEEL()
    ON_WM_CONTEXTMENU()
    ON_WM_DROPFILES()
    ON_WM_INITMENUPOPUP()
    // ---- commands ----
    ON_COMMAND(ID_EDIT_CLEAR, OnEditClear)
    ON_COMMAND(ID_EDIT_COPY, OnEditCopy)
    ON_COMMAND(ID_EDIT_CUT, OnEditCut)
    ON_COMMAND(ID_EDIT_PASTE, OnEditPaste)
    ON_COMMAND(ID_EDIT_SELECT_ALL, OnEditSelectAll)
    ON_COMMAND(ID_EDIT_UNDO, OnEditUndo)
    ON_COMMAND(ID_EDIT_REDO, OnEditRedo)
    ON_COMMAND(ID_FILE_NEW, OnFileNew)
    ON_COMMAND(ID_FILE_OPEN, OnFileOpen)
    ON_COMMAND(ID_FILE_SAVE_AS, OnFileSaveAs)
    ON_COMMAND(ID_HV_SAVE_SELECTION, OnFileSaveSelection)
    ON_COMMAND(ID_FILE_PRINT, OnFilePrint)
    ON_COMMAND(ID_HV_COPY_WITH_ADDRESS, OnEditCopyEx)
    ON_COMMAND(ID_HV_TOGGLE_PANE, OnTogglePane)
    ON_COMMAND(ID_HV_SELECT_FRAME, OnSelectFrame)
    ON_COMMAND(ID_HV_FIND_NEXT, OnFindNext)
    ON_COMMAND(ID_HV_FIND_PREVIOUS, OnFindPrevious)
    ON_COMMAND_RANGE(ID_HV_JUMP, ID_HV_REPLACE, OnJumpFindReplace)
    ON_COMMAND_RANGE(ID_HV_CHAR_ASCII, ID_HV_CHAR_GRADATION, OnCharMode)
    // ---- their states ----
    ON_UPDATE_COMMAND_UI(ID_FILE_NEW, OnUpdateCommandUI)
    ON_UPDATE_COMMAND_UI(ID_FILE_OPEN, OnUpdateCommandUI)
    ON_UPDATE_COMMAND_UI(ID_FILE_SAVE_AS, OnUpdateCommandUI)
    ON_UPDATE_COMMAND_UI(ID_FILE_PRINT, OnUpdateCommandUI)
    ON_UPDATE_COMMAND_UI(ID_EDIT_CLEAR, OnUpdateCommandUI)
    ON_UPDATE_COMMAND_UI(ID_EDIT_COPY, OnUpdateCommandUI)
    ON_UPDATE_COMMAND_UI(ID_EDIT_CUT, OnUpdateCommandUI)
    ON_UPDATE_COMMAND_UI(ID_EDIT_PASTE, OnUpdateCommandUI)
    ON_UPDATE_COMMAND_UI(ID_EDIT_SELECT_ALL, OnUpdateCommandUI)
    ON_UPDATE_COMMAND_UI(ID_EDIT_UNDO, OnUpdateCommandUI)
    ON_UPDATE_COMMAND_UI(ID_EDIT_REDO, OnUpdateCommandUI)
    ON_UPDATE_COMMAND_UI(ID_HV_SAVE_SELECTION, OnUpdateCommandUI)
    ON_UPDATE_COMMAND_UI_RANGE(ID_HV_FIND_NEXT, ID_HV_CHAR_GRADATION, OnUpdateCommandUI)
END_MESSAGE_MAP()

void CDovraWnd::RegisterWindowClass()
{
    WNDCLASSA wc = {};
    wc.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = ::DefWindowProcA; // the class library subclasses every window it creates
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = class_name;
    if (!register_window_class(wc)) throw_resource_exception();
}

bool CDovraWnd::Create(DWORD ex_style, DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    RegisterWindowClass();
    return CreateEx(ex_style, class_name, "dovra", style, rect, parent, id) != FALSE;
}

bool CDovraWnd::CreateFromDlgItem(CWnd* dialog, int id)
{
    if (!dialog) return false;
    HWND item = ::GetDlgItem(dialog->GetSafeHwnd(), id);
    if (!item) return false;
    RECT rc;
    ::GetWindowRect(item, &rc);
    MapWindowPoints(nullptr, dialog->GetSafeHwnd(), reinterpret_cast<POINT*>(&rc), 2);
    ::DestroyWindow(item);
    return Create(WS_EX_CLIENTEDGE, WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP, rc, dialog,
                  static_cast<UINT>(id));
}

void CDovraWnd::PreSubclassWindow() { ApplyFont(); }

BOOL CDovraWnd::OnEraseBkgnd(CDC*) { return TRUE; }

UINT CDovraWnd::OnGetDlgCode() { return 0x87; }

} // namespace dovra_wnd
} // namespace mfc
} // namespace tarno
