// Message dispatch of the hex view.
#include "mfc/dovra_wnd/dovra_wnd.h"

#include <windowsx.h>

namespace tarno {
namespace mfc {
namespace dovra_wnd {

LRESULT CALLBACK CDovraWnd::StaticProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam)
{
    CDovraWnd* self = reinterpret_cast<CDovraWnd*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
    if (message == WM_NCCREATE) {
        self = static_cast<CDovraWnd*>(reinterpret_cast<CREATESTRUCTA*>(lparam)->lpCreateParams);
        SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
        self->m_hWnd = hwnd;
    }
    if (!self) return DefWindowProcA(hwnd, message, wparam, lparam);
    LRESULT result = self->WindowProc(message, wparam, lparam);
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrA(hwnd, GWLP_USERDATA, 0);
        self->m_hWnd = nullptr;
    }
    return result;
}

bool CDovraWnd::Create(DWORD ex_style, DWORD style, const RECT& rect, HWND parent, UINT id)
{
    if (!RegisterWindowClass()) return false;
    HWND hwnd = CreateWindowExA(ex_style, class_name, "dovra", style, rect.left, rect.top, rect.right - rect.left,
                                rect.bottom - rect.top, parent, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)),
                                GetModuleHandleA(nullptr), this);
    if (!hwnd) return false;
    PreSubclassWindow();
    return true;
}

void CDovraWnd::PreSubclassWindow() { ApplyFont(); }

LRESULT CDovraWnd::WindowProc(UINT message, WPARAM wparam, LPARAM lparam)
{
    switch (message) {
    case WM_PAINT: OnPaint(); return 0;
    case WM_ERASEBKGND: return 1;
    case WM_SIZE: OnSize(); return 0;
    case WM_VSCROLL: OnVScroll(LOWORD(wparam)); return 0;
    case WM_HSCROLL: OnHScroll(LOWORD(wparam)); return 0;
    case WM_SYSCOLORCHANGE: OnSysColorChange(); return 0;
    case WM_GETDLGCODE: return 0x87;
    case WM_KEYDOWN: OnKeyDown(static_cast<unsigned>(wparam)); return 0;
    case WM_CHAR: OnChar(static_cast<unsigned>(wparam)); return 0;
    case WM_SETFOCUS: OnSetFocus(); return 0;
    case WM_KILLFOCUS: OnKillFocus(); return 0;
    case WM_LBUTTONDOWN: OnLButtonDown(GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)); return 0;
    case WM_LBUTTONUP: OnLButtonUp(GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)); return 0;
    case WM_LBUTTONDBLCLK: OnLButtonDblClk(GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)); return 0;
    case WM_MOUSEMOVE: OnMouseMove(GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)); return 0;
    case WM_TIMER: OnTimer(wparam); return 0;
    case WM_MOUSEWHEEL: OnMouseWheel(GET_WHEEL_DELTA_WPARAM(wparam)); return 0;
    default: return DefWindowProcA(m_hWnd, message, wparam, lparam);
    }
}

} // namespace dovra_wnd
} // namespace mfc
} // namespace tarno
