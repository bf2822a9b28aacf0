// Window class, creation and message map of the hex view.
#include "mfc/dovra_wnd/dovra_wnd.h"

#include "classlib/resource.h"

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
END_MESSAGE_MAP()

void CDovraWnd::RegisterWindowClass()
{
    WNDCLASSA wc = {};
    // CS_DBLCLKS is what lets the window receive the double clicks that ON_WM_LBUTTONDBLCLK maps.
    // The two redraw styles invalidate the whole client area on every resize.
    wc.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = ::DefWindowProcA; // the class library subclasses every window it creates
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    // For a system colour, a class background brush is given as the colour index plus one.
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = class_name;
    // A failed registration is raised as an exception, so Create never reaches CreateEx with an
    // unregistered class.
    if (!register_window_class(wc)) throw_resource_exception();
}

// Registers the class before each creation and then creates the window with the caller's styles.
// Returns false only when CreateEx fails.
bool CDovraWnd::Create(DWORD ex_style, DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    RegisterWindowClass();
    return CreateEx(ex_style, class_name, "dovra", style, rect, parent, id) != FALSE;
}

// Puts a view in place of a dialog control. Returns false for a null dialog or a missing item.
// Otherwise it takes the item's rectangle, destroys the item and creates the view there with the
// same id.
bool CDovraWnd::CreateFromDlgItem(CWnd* dialog, int id)
{
    if (!dialog) return false;
    HWND item = ::GetDlgItem(dialog->GetSafeHwnd(), id);
    if (!item) return false;
    RECT rc;
    ::GetWindowRect(item, &rc);
    // With two points the whole rectangle moves from screen coordinates to the dialog's client
    // coordinates.
    MapWindowPoints(nullptr, dialog->GetSafeHwnd(), reinterpret_cast<POINT*>(&rc), 2);
    ::DestroyWindow(item);
    return Create(WS_EX_CLIENTEDGE, WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP, rc, dialog,
                  static_cast<UINT>(id));
}

// Font metrics need a window to measure with, so the font is applied when the view is attached to
// its window.
void CDovraWnd::PreSubclassWindow() { ApplyFont(); }

// Erasing is skipped because OnPaint fills the whole invalid area itself, in an off-screen bitmap.
BOOL CDovraWnd::OnEraseBkgnd(CDC*) { return TRUE; }

UINT CDovraWnd::OnGetDlgCode() { return 0x87; }

} // namespace dovra_wnd
} // namespace mfc
} // namespace tarno
