// Message maps: each window class has a static table of the messages,
// commands and notifications it handles; the table names its base class's
// table, so lookups walk from the most derived class to CWnd and the first
// matching entry wins.
//
//   class CMyWnd : public CWnd { ... void OnPaint(); DECLARE_MESSAGE_MAP() };
//   BEGIN_MESSAGE_MAP(CMyWnd, CWnd)
//       ON_WM_PAINT()
//       ON_COMMAND(ID_EDIT_COPY, OnEditCopy)
//   END_MESSAGE_MAP()
//
// Handlers are named by their plain member name; each entry becomes a small
// function that unpacks the message and calls the handler on the object.
#pragma once
#include <windows.h>
#include <commctrl.h>
#include <shellapi.h>

#include "classlib/dc.h"
#include "classlib/geometry.h"
#include "classlib/menu.h"

class CWnd;
class CCmdUI;

// Routing codes of CWnd::OnCmdMsg besides the control notification codes.
const int CN_COMMAND = 0;
const int CN_UPDATE_COMMAND_UI = -1;

enum class message_kind : unsigned char {
    window,          // a window message, by message number
    command,         // WM_COMMAND by notification code and id range (menu/accelerator: code 0)
    update,          // command-state update by id range
    notify,          // WM_NOTIFY by notification code and id range
    reflect_command, // a control's own WM_COMMAND notification, sent back to it by its parent
    reflect_notify,  // a control's own WM_NOTIFY, sent back to it by its parent
};

// call(): window kind: (wParam, lParam) of the message; command and update
// kinds: (id, extra) where extra is the CCmdUI or the notify_route. Returns
// whether the message counts as handled; *result is the message's answer.
struct message_entry {
    message_kind kind;
    UINT message;
    UINT code;
    UINT first_id;
    UINT last_id;
    bool (*call)(CWnd* self, WPARAM wp, LPARAM lp, LRESULT* result);
};

struct message_map {
    const message_map* (*base)();
    const message_entry* entries; // ends with an entry whose call is null
};

// What a WM_NOTIFY carries through OnCmdMsg.
struct notify_route {
    NMHDR* header;
    LRESULT* result;
};

#define DECLARE_MESSAGE_MAP()                                   \
protected:                                                      \
    static const message_map* GetThisMessageMap();              \
    const message_map* GetMessageMap() const override;

#define BEGIN_MESSAGE_MAP(the_class, base_class)                                      \
    const message_map* the_class::GetMessageMap() const { return GetThisMessageMap(); } \
    const message_map* the_class::GetThisMessageMap()                                 \
    {                                                                                 \
        typedef the_class ThisClass;                                                  \
        typedef base_class TheBaseClass;                                              \
        static const message_entry entries[] = {

#define END_MESSAGE_MAP()                                                        \
            { message_kind::window, 0, 0, 0, 0, nullptr }                        \
        };                                                                       \
        static const message_map map = { &TheBaseClass::GetThisMessageMap, entries }; \
        return &map;                                                             \
    }

#define CLASSLIB_THUNK(body)                                                       \
    [](CWnd* w_, WPARAM wp_, LPARAM lp_, LRESULT* r_) -> bool {                    \
        ThisClass* t_ = static_cast<ThisClass*>(w_);                               \
        (void)t_; (void)wp_; (void)lp_; (void)r_;                                  \
        body                                                                       \
    }
#define CLASSLIB_MSG(msg, body) { message_kind::window, msg, 0, 0, 0, CLASSLIB_THUNK(body) },

// Window messages
#define ON_WM_CREATE() CLASSLIB_MSG(WM_CREATE, *r_ = t_->OnCreate(reinterpret_cast<LPCREATESTRUCTA>(lp_)); return true;)
#define ON_WM_DESTROY() CLASSLIB_MSG(WM_DESTROY, t_->OnDestroy(); return true;)
#define ON_WM_CLOSE() CLASSLIB_MSG(WM_CLOSE, t_->OnClose(); return true;)
#define ON_WM_PAINT() CLASSLIB_MSG(WM_PAINT, t_->OnPaint(); return true;)
#define ON_WM_ERASEBKGND() CLASSLIB_MSG(WM_ERASEBKGND, CDC dc_; dc_.Attach(reinterpret_cast<HDC>(wp_)); \
    *r_ = t_->OnEraseBkgnd(&dc_); dc_.Detach(); return true;)
#define ON_WM_SIZE() CLASSLIB_MSG(WM_SIZE, t_->OnSize(static_cast<UINT>(wp_), static_cast<short>(LOWORD(lp_)), \
    static_cast<short>(HIWORD(lp_))); return true;)
#define ON_WM_HSCROLL() CLASSLIB_MSG(WM_HSCROLL, t_->OnHScroll(LOWORD(wp_), HIWORD(wp_), \
    CWnd::FromHandle(reinterpret_cast<HWND>(lp_))); return true;)
#define ON_WM_VSCROLL() CLASSLIB_MSG(WM_VSCROLL, t_->OnVScroll(LOWORD(wp_), HIWORD(wp_), \
    CWnd::FromHandle(reinterpret_cast<HWND>(lp_))); return true;)
#define ON_WM_SYSCOLORCHANGE() CLASSLIB_MSG(WM_SYSCOLORCHANGE, t_->OnSysColorChange(); return true;)
#define CLASSLIB_KEY(msg, fn) CLASSLIB_MSG(msg, t_->fn(static_cast<UINT>(wp_), LOWORD(lp_), HIWORD(lp_)); return true;)
#define ON_WM_KEYDOWN() CLASSLIB_KEY(WM_KEYDOWN, OnKeyDown)
#define ON_WM_KEYUP() CLASSLIB_KEY(WM_KEYUP, OnKeyUp)
#define ON_WM_SYSKEYDOWN() CLASSLIB_KEY(WM_SYSKEYDOWN, OnSysKeyDown)
#define ON_WM_CHAR() CLASSLIB_KEY(WM_CHAR, OnChar)
#define ON_WM_SETFOCUS() CLASSLIB_MSG(WM_SETFOCUS, t_->OnSetFocus(CWnd::FromHandle(reinterpret_cast<HWND>(wp_))); return true;)
#define ON_WM_KILLFOCUS() CLASSLIB_MSG(WM_KILLFOCUS, t_->OnKillFocus(CWnd::FromHandle(reinterpret_cast<HWND>(wp_))); return true;)
#define CLASSLIB_MOUSE(msg, fn) CLASSLIB_MSG(msg, t_->fn(static_cast<UINT>(wp_), CPoint(lp_)); return true;)
#define ON_WM_LBUTTONDOWN() CLASSLIB_MOUSE(WM_LBUTTONDOWN, OnLButtonDown)
#define ON_WM_LBUTTONUP() CLASSLIB_MOUSE(WM_LBUTTONUP, OnLButtonUp)
#define ON_WM_LBUTTONDBLCLK() CLASSLIB_MOUSE(WM_LBUTTONDBLCLK, OnLButtonDblClk)
#define ON_WM_RBUTTONDOWN() CLASSLIB_MOUSE(WM_RBUTTONDOWN, OnRButtonDown)
#define ON_WM_RBUTTONUP() CLASSLIB_MOUSE(WM_RBUTTONUP, OnRButtonUp)
#define ON_WM_MOUSEMOVE() CLASSLIB_MOUSE(WM_MOUSEMOVE, OnMouseMove)
#define ON_WM_MOUSEWHEEL() CLASSLIB_MSG(WM_MOUSEWHEEL, *r_ = t_->OnMouseWheel(LOWORD(wp_), \
    static_cast<short>(HIWORD(wp_)), CPoint(lp_)); return true;)
#define ON_WM_TIMER() CLASSLIB_MSG(WM_TIMER, t_->OnTimer(static_cast<UINT_PTR>(wp_)); return true;)
#define ON_WM_CONTEXTMENU() CLASSLIB_MSG(WM_CONTEXTMENU, t_->OnContextMenu( \
    CWnd::FromHandle(reinterpret_cast<HWND>(wp_)), CPoint(lp_)); return true;)
#define ON_WM_DROPFILES() CLASSLIB_MSG(WM_DROPFILES, t_->OnDropFiles(reinterpret_cast<HDROP>(wp_)); return true;)
#define ON_WM_INITMENUPOPUP() CLASSLIB_MSG(WM_INITMENUPOPUP, CMenu m_; m_.Attach(reinterpret_cast<HMENU>(wp_)); \
    t_->OnInitMenuPopup(&m_, LOWORD(lp_), HIWORD(lp_)); m_.Detach(); return true;)
#define ON_WM_GETDLGCODE() CLASSLIB_MSG(WM_GETDLGCODE, *r_ = t_->OnGetDlgCode(); return true;)
#define ON_WM_DRAWITEM() CLASSLIB_MSG(WM_DRAWITEM, t_->OnDrawItem(static_cast<int>(wp_), \
    reinterpret_cast<LPDRAWITEMSTRUCT>(lp_)); *r_ = TRUE; return true;)
// HBRUSH OnCtlColor(CDC* dc, CWnd* control, UINT kind): every WM_CTLCOLOR* message,
// kind CTLCOLOR_EDIT, CTLCOLOR_LISTBOX, CTLCOLOR_BTN, CTLCOLOR_DLG, CTLCOLOR_STATIC ...
#define CLASSLIB_CTLCOLOR(msg, kind) CLASSLIB_MSG(msg, CDC dc_; dc_.Attach(reinterpret_cast<HDC>(wp_)); \
    *r_ = reinterpret_cast<LRESULT>(t_->OnCtlColor(&dc_, CWnd::FromHandle(reinterpret_cast<HWND>(lp_)), kind)); \
    dc_.Detach(); return true;)
#define ON_WM_CTLCOLOR() \
    CLASSLIB_CTLCOLOR(WM_CTLCOLORMSGBOX, CTLCOLOR_MSGBOX) CLASSLIB_CTLCOLOR(WM_CTLCOLOREDIT, CTLCOLOR_EDIT) \
    CLASSLIB_CTLCOLOR(WM_CTLCOLORLISTBOX, CTLCOLOR_LISTBOX) CLASSLIB_CTLCOLOR(WM_CTLCOLORBTN, CTLCOLOR_BTN) \
    CLASSLIB_CTLCOLOR(WM_CTLCOLORDLG, CTLCOLOR_DLG) CLASSLIB_CTLCOLOR(WM_CTLCOLORSCROLLBAR, CTLCOLOR_SCROLLBAR) \
    CLASSLIB_CTLCOLOR(WM_CTLCOLORSTATIC, CTLCOLOR_STATIC)
// LRESULT handler(WPARAM, LPARAM)
#define ON_WM_COPYDATA() CLASSLIB_MSG(WM_COPYDATA, *r_ = t_->OnCopyData(CWnd::FromHandle(reinterpret_cast<HWND>(wp_)), \
    reinterpret_cast<COPYDATASTRUCT*>(lp_)); return true;)
#define ON_MESSAGE(msg, fn) CLASSLIB_MSG(msg, *r_ = t_->fn(wp_, lp_); return true;)

// Commands and control notifications: void fn() / void fn(UINT id)
#define ON_CONTROL(code, id, fn) { message_kind::command, WM_COMMAND, static_cast<UINT>(code), \
    static_cast<UINT>(id), static_cast<UINT>(id), CLASSLIB_THUNK(t_->fn(); return true;) },
#define ON_CONTROL_RANGE(code, first, last, fn) { message_kind::command, WM_COMMAND, static_cast<UINT>(code), \
    static_cast<UINT>(first), static_cast<UINT>(last), CLASSLIB_THUNK(t_->fn(static_cast<UINT>(wp_)); return true;) },
#define ON_COMMAND(id, fn) ON_CONTROL(CN_COMMAND, id, fn)
// BOOL fn(UINT id): FALSE lets the command go on to the next handler.
#define ON_COMMAND_EX(id, fn) { message_kind::command, WM_COMMAND, static_cast<UINT>(CN_COMMAND), \
    static_cast<UINT>(id), static_cast<UINT>(id), CLASSLIB_THUNK(return t_->fn(static_cast<UINT>(wp_)) != FALSE;) },
#define ON_COMMAND_RANGE(first, last, fn) ON_CONTROL_RANGE(CN_COMMAND, first, last, fn)
#define ON_BN_CLICKED(id, fn) ON_CONTROL(BN_CLICKED, id, fn)
#define ON_EN_CHANGE(id, fn) ON_CONTROL(EN_CHANGE, id, fn)
#define ON_EN_KILLFOCUS(id, fn) ON_CONTROL(EN_KILLFOCUS, id, fn)
#define ON_CBN_SELCHANGE(id, fn) ON_CONTROL(CBN_SELCHANGE, id, fn)
#define ON_CBN_DROPDOWN(id, fn) ON_CONTROL(CBN_DROPDOWN, id, fn)
#define ON_CBN_CLOSEUP(id, fn) ON_CONTROL(CBN_CLOSEUP, id, fn)
#define ON_LBN_SELCHANGE(id, fn) ON_CONTROL(LBN_SELCHANGE, id, fn)
#define ON_LBN_DBLCLK(id, fn) ON_CONTROL(LBN_DBLCLK, id, fn)

// Command-state updates: void fn(CCmdUI*)
#define ON_UPDATE_COMMAND_UI(id, fn) { message_kind::update, 0, 0, static_cast<UINT>(id), static_cast<UINT>(id), \
    CLASSLIB_THUNK(t_->fn(reinterpret_cast<CCmdUI*>(lp_)); return true;) },
#define ON_UPDATE_COMMAND_UI_RANGE(first, last, fn) { message_kind::update, 0, 0, static_cast<UINT>(first), \
    static_cast<UINT>(last), CLASSLIB_THUNK(t_->fn(reinterpret_cast<CCmdUI*>(lp_)); return true;) },

// WM_NOTIFY from children: void fn(NMHDR*, LRESULT*) / void fn(UINT id, NMHDR*, LRESULT*)
#define ON_NOTIFY(code, id, fn) { message_kind::notify, WM_NOTIFY, static_cast<UINT>(code), static_cast<UINT>(id), \
    static_cast<UINT>(id), CLASSLIB_THUNK(notify_route* n_ = reinterpret_cast<notify_route*>(lp_); \
    t_->fn(n_->header, n_->result); return true;) },
#define ON_NOTIFY_RANGE(code, first, last, fn) { message_kind::notify, WM_NOTIFY, static_cast<UINT>(code), \
    static_cast<UINT>(first), static_cast<UINT>(last), CLASSLIB_THUNK(notify_route* n_ = \
    reinterpret_cast<notify_route*>(lp_); t_->fn(static_cast<UINT>(wp_), n_->header, n_->result); return true;) },

// A control's own notifications, reflected to it by its parent. The plain forms
// keep the parent from seeing them; the _EX form's BOOL result decides.
#define ON_NOTIFY_REFLECT(code, fn) { message_kind::reflect_notify, WM_NOTIFY, static_cast<UINT>(code), 0, 0, \
    CLASSLIB_THUNK(notify_route* n_ = reinterpret_cast<notify_route*>(lp_); t_->fn(n_->header, n_->result); return true;) },
#define ON_NOTIFY_REFLECT_EX(code, fn) { message_kind::reflect_notify, WM_NOTIFY, static_cast<UINT>(code), 0, 0, \
    CLASSLIB_THUNK(notify_route* n_ = reinterpret_cast<notify_route*>(lp_); return t_->fn(n_->header, n_->result) != FALSE;) },
#define ON_CONTROL_REFLECT(code, fn) { message_kind::reflect_command, WM_COMMAND, static_cast<UINT>(code), 0, 0, \
    CLASSLIB_THUNK(t_->fn(); return true;) },
