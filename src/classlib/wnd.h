// CWnd: one C++ object per window. The object is found from its HWND through a
// process-wide map; windows are created or subclassed so that every message
// passes WindowProc, which looks it up in the class's message map (most
// derived class first) and otherwise calls the window's previous procedure.
//
// Routing: WM_COMMAND goes to OnCommand and WM_NOTIFY to OnNotify. Both first
// reflect a control's notification to the control's own object (ON_*_REFLECT
// entries); what is left goes through OnCmdMsg, which frames and views
// override to offer commands to other objects. A menu or accelerator command
// runs only when its update handler (ON_UPDATE_COMMAND_UI) leaves it enabled.
#pragma once
#include <windows.h>
#include <functional>

#include "classlib/geometry.h"
#include "classlib/message_map.h"
#include "classlib/string.h"

class CWnd {
public:
    CWnd() = default;
    virtual ~CWnd();
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;

    // Handle and object map
    HWND GetSafeHwnd() const { return m_hWnd; }
    operator HWND() const { return GetSafeHwnd(); }
    // The window's own object, else a temporary one valid while the current
    // message is handled; nullptr for a null handle.
    static CWnd* FromHandle(HWND window);
    // The window's own object only.
    static CWnd* FromHandlePermanent(HWND window);
    bool Attach(HWND window);
    HWND Detach();

    // Creation and subclassing
    virtual BOOL Create(const char* class_name, const char* window_name, DWORD style, const RECT& rect,
                        CWnd* parent, UINT id, void* param = nullptr);
    BOOL CreateEx(DWORD ex_style, const char* class_name, const char* window_name, DWORD style,
                  const RECT& rect, CWnd* parent, UINT id, void* param = nullptr);
    BOOL CreateEx(DWORD ex_style, const char* class_name, const char* window_name, DWORD style, int x,
                  int y, int width, int height, HWND parent, HMENU id_or_menu, void* param = nullptr);
    virtual BOOL DestroyWindow();
    BOOL SubclassWindow(HWND window);
    BOOL SubclassDlgItem(UINT id, CWnd* parent);
    HWND UnsubclassWindow();

    // Overridables
    virtual BOOL PreCreateWindow(CREATESTRUCTA& cs);
    virtual void PreSubclassWindow() {}
    virtual void PostNcDestroy() {}
    virtual LRESULT WindowProc(UINT message, WPARAM wp, LPARAM lp);
    virtual LRESULT DefWindowProc(UINT message, WPARAM wp, LPARAM lp);
    virtual BOOL OnWndMsg(UINT message, WPARAM wp, LPARAM lp, LRESULT* result);
    virtual BOOL OnCommand(WPARAM wp, LPARAM lp);
    virtual BOOL OnNotify(WPARAM wp, LPARAM lp, LRESULT* result);
    // code: CN_COMMAND, a control notification code, CN_UPDATE_COMMAND_UI (extra
    // is the CCmdUI) or MAKELONG(notify code, WM_NOTIFY) (extra is a
    // notify_route). A non-null handler_info only asks whether a handler exists.
    virtual BOOL OnCmdMsg(UINT id, int code, void* extra, void* handler_info);
    // A notification the parent received from this window, offered back to it.
    virtual BOOL OnChildNotify(UINT message, WPARAM wp, LPARAM lp, LRESULT* result);
    virtual BOOL PreTranslateMessage(MSG* message);
    // Offers a message to PreTranslateMessage of the window it is for and of
    // each ancestor up to (and including) stop.
    static BOOL WalkPreTranslateTree(HWND stop, MSG* message);
    // One turn of a modal loop under root: waits for a message, offers it to the
    // pre-translate tree up to root, else dispatches it. False when the loop must end:
    // WM_QUIT (posted again for the outer loop) or a failed wait.
    static bool RunModalStep(HWND root);

    // Relatives
    CWnd* GetParent() const { return FromHandle(::GetParent(m_hWnd)); }
    // The owner, else the parent: where notifications go.
    CWnd* GetOwner() const;
    HWND GetOwnerHwnd() const;
    CWnd* GetDlgItem(int id) const { return FromHandle(::GetDlgItem(m_hWnd, id)); }
    int GetDlgCtrlID() const { return ::GetDlgCtrlID(m_hWnd); }
    CWnd* GetNextDlgTabItem(CWnd* control, BOOL previous = FALSE) const;

    // Messages
    LRESULT SendMessage(UINT message, WPARAM wp = 0, LPARAM lp = 0) const { return ::SendMessageA(m_hWnd, message, wp, lp); }
    BOOL PostMessage(UINT message, WPARAM wp = 0, LPARAM lp = 0) const { return ::PostMessageA(m_hWnd, message, wp, lp); }
    LRESULT SendDlgItemMessage(int id, UINT message, WPARAM wp = 0, LPARAM lp = 0) const
    {
        return ::SendDlgItemMessageA(m_hWnd, id, message, wp, lp);
    }
    // Sends WM_NOTIFY with the header filled in (this window, its id, code)
    // to the owner; the owner's answer is returned.
    LRESULT SendNotify(UINT code, NMHDR* header = nullptr) const;
    // The default handling of the message being processed now.
    LRESULT Default();

    // Text and dialog items
    void SetWindowText(const char* text) { ::SetWindowTextA(m_hWnd, text); }
    void GetWindowText(CString& text) const;
    CString GetWindowText() const;
    int GetWindowTextLength() const { return ::GetWindowTextLengthA(m_hWnd); }
    void SetDlgItemText(int id, const char* text) { ::SetDlgItemTextA(m_hWnd, id, text); }
    CString GetDlgItemText(int id) const;
    void CheckDlgButton(int id, UINT check) { ::CheckDlgButton(m_hWnd, id, check); }
    UINT IsDlgButtonChecked(int id) const { return ::IsDlgButtonChecked(m_hWnd, id); }
    void CheckRadioButton(int first, int last, int checked) { ::CheckRadioButton(m_hWnd, first, last, checked); }
    int MessageBox(const char* text, const char* caption = nullptr, UINT type = MB_OK);

    // Position, visibility and painting
    void GetClientRect(RECT* rect) const { ::GetClientRect(m_hWnd, rect); }
    void GetWindowRect(RECT* rect) const { ::GetWindowRect(m_hWnd, rect); }
    void ClientToScreen(POINT* point) const { ::ClientToScreen(m_hWnd, point); }
    void ClientToScreen(RECT* rect) const;
    void ScreenToClient(POINT* point) const { ::ScreenToClient(m_hWnd, point); }
    void ScreenToClient(RECT* rect) const;
    void MoveWindow(int x, int y, int width, int height, BOOL repaint = TRUE);
    void MoveWindow(const RECT& rect, BOOL repaint = TRUE);
    BOOL SetWindowPos(HWND after, int x, int y, int cx, int cy, UINT flags);
    BOOL ShowWindow(int command) { return ::ShowWindow(m_hWnd, command); }
    BOOL IsWindowVisible() const { return ::IsWindowVisible(m_hWnd); }
    BOOL EnableWindow(BOOL enable = TRUE) { return ::EnableWindow(m_hWnd, enable); }
    BOOL IsWindowEnabled() const { return ::IsWindowEnabled(m_hWnd); }
    void Invalidate(BOOL erase = TRUE) { ::InvalidateRect(m_hWnd, nullptr, erase); }
    void InvalidateRect(const RECT* rect, BOOL erase = TRUE) { ::InvalidateRect(m_hWnd, rect, erase); }
    void ValidateRect(const RECT* rect) { ::ValidateRect(m_hWnd, rect); }
    void UpdateWindow() { ::UpdateWindow(m_hWnd); }
    BOOL RedrawWindow(const RECT* rect = nullptr, HRGN region = nullptr,
                      UINT flags = RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE)
    {
        return ::RedrawWindow(m_hWnd, rect, region, flags);
    }
    void ScrollWindow(int dx, int dy, const RECT* scroll = nullptr, const RECT* clip = nullptr)
    {
        ::ScrollWindowEx(m_hWnd, dx, dy, scroll, clip, nullptr, nullptr, SW_INVALIDATE);
    }

    // Scroll bars (SB_HORZ, SB_VERT); GetScrollInfo fills what mask asks for,
    // SIF_TRACKPOS included.
    BOOL SetScrollInfo(int bar, SCROLLINFO* info, BOOL redraw = TRUE);
    BOOL GetScrollInfo(int bar, SCROLLINFO* info, UINT mask = SIF_ALL) const;
    int GetScrollPos(int bar) const { return ::GetScrollPos(m_hWnd, bar); }
    int SetScrollPos(int bar, int pos, BOOL redraw = TRUE) { return ::SetScrollPos(m_hWnd, bar, pos, redraw); }
    void SetScrollRange(int bar, int min, int max, BOOL redraw = TRUE) { ::SetScrollRange(m_hWnd, bar, min, max, redraw); }
    int GetScrollTrackPos(int bar) const;
    void ShowScrollBar(UINT bar, BOOL show = TRUE) { ::ShowScrollBar(m_hWnd, bar, show); }

    // Caret, capture, focus, timers
    void CreateSolidCaret(int width, int height) { ::CreateCaret(m_hWnd, nullptr, width, height); }
    void ShowCaret() { ::ShowCaret(m_hWnd); }
    void HideCaret() { ::HideCaret(m_hWnd); }
    static void SetCaretPos(POINT p) { ::SetCaretPos(p.x, p.y); }
    static CPoint GetCaretPos();
    static void DestroyCaret() { ::DestroyCaret(); }
    CWnd* SetCapture() { return FromHandle(::SetCapture(m_hWnd)); }
    static CWnd* GetCapture() { return FromHandle(::GetCapture()); }
    static BOOL ReleaseCapture() { return ::ReleaseCapture(); }
    CWnd* SetFocus() { return FromHandle(::SetFocus(m_hWnd)); }
    static CWnd* GetFocus() { return FromHandle(::GetFocus()); }
    UINT_PTR SetTimer(UINT_PTR id, UINT elapse, TIMERPROC proc = nullptr) { return ::SetTimer(m_hWnd, id, elapse, proc); }
    BOOL KillTimer(UINT_PTR id) { return ::KillTimer(m_hWnd, id); }

    // Styles, fonts, menus, dropped files
    DWORD GetStyle() const { return static_cast<DWORD>(::GetWindowLongA(m_hWnd, GWL_STYLE)); }
    DWORD GetExStyle() const { return static_cast<DWORD>(::GetWindowLongA(m_hWnd, GWL_EXSTYLE)); }
    // swp_flags non-zero: SetWindowPos(SWP_NOSIZE|SWP_NOMOVE|SWP_NOZORDER|SWP_NOACTIVATE|swp_flags) follows.
    BOOL ModifyStyle(DWORD remove, DWORD add, UINT swp_flags = 0);
    BOOL ModifyStyleEx(DWORD remove, DWORD add, UINT swp_flags = 0);
    void SetFont(HFONT font, BOOL redraw = TRUE) { SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font), redraw); }
    HFONT GetFont() const { return reinterpret_cast<HFONT>(SendMessage(WM_GETFONT)); }
    HMENU GetMenu() const { return ::GetMenu(m_hWnd); }
    BOOL SetMenu(HMENU menu) { return ::SetMenu(m_hWnd, menu); }
    BOOL DrawMenuBar() { return ::DrawMenuBar(m_hWnd); }
    void DragAcceptFiles(BOOL accept = TRUE) { ::DragAcceptFiles(m_hWnd, accept); }

    HWND m_hWnd = nullptr;

protected:
    // Default message handlers: each passes the message to the default
    // handling; derived classes call them as the base-class behaviour.
    int OnCreate(LPCREATESTRUCTA) { return static_cast<int>(Default()); }
    void OnDestroy() { Default(); }
    void OnClose() { Default(); }
    void OnPaint() { Default(); }
    BOOL OnEraseBkgnd(CDC*) { return static_cast<BOOL>(Default()); }
    void OnSize(UINT, int, int) { Default(); }
    void OnHScroll(UINT, UINT, CWnd*) { Default(); }
    void OnVScroll(UINT, UINT, CWnd*) { Default(); }
    void OnSysColorChange() { Default(); }
    void OnKeyDown(UINT, UINT, UINT) { Default(); }
    void OnKeyUp(UINT, UINT, UINT) { Default(); }
    void OnSysKeyDown(UINT, UINT, UINT) { Default(); }
    void OnChar(UINT, UINT, UINT) { Default(); }
    void OnSetFocus(CWnd*) { Default(); }
    void OnKillFocus(CWnd*) { Default(); }
    void OnLButtonDown(UINT, CPoint) { Default(); }
    void OnLButtonUp(UINT, CPoint) { Default(); }
    void OnLButtonDblClk(UINT, CPoint) { Default(); }
    void OnRButtonDown(UINT, CPoint) { Default(); }
    void OnRButtonUp(UINT, CPoint) { Default(); }
    void OnMouseMove(UINT, CPoint) { Default(); }
    BOOL OnMouseWheel(UINT, short, CPoint) { return static_cast<BOOL>(Default()); }
    void OnTimer(UINT_PTR) { Default(); }
    void OnContextMenu(CWnd*, CPoint) { Default(); }
    BOOL OnCopyData(CWnd*, COPYDATASTRUCT*) { return static_cast<BOOL>(Default()); }
    void OnDropFiles(HDROP) { Default(); }
    void OnInitMenuPopup(CMenu*, UINT, BOOL) { Default(); }
    UINT OnGetDlgCode() { return static_cast<UINT>(Default()); }
    void OnDrawItem(int, LPDRAWITEMSTRUCT) { Default(); }
    HBRUSH OnCtlColor(CDC*, CWnd*, UINT) { return reinterpret_cast<HBRUSH>(Default()); }

    // Message map
    static const message_map* GetThisMessageMap();
    virtual const message_map* GetMessageMap() const;
    // The first entry of this class's map chain that matches, or nullptr.
    const message_entry* FindEntry(message_kind kind, UINT message, UINT code, UINT id) const;
    // Reflected notifications (ON_*_REFLECT entries) of this window.
    BOOL ReflectChildNotify(UINT message, WPARAM wp, LPARAM lp, LRESULT* result);
    // Offers a WM_COMMAND/WM_NOTIFY/WM_DRAWITEM from a child of this window
    // to the child's own object.
    BOOL ReflectLastMsg(HWND child, UINT message, WPARAM wp, LPARAM lp, LRESULT* result);

    // Runs create() while this object waits to be attached to the first
    // window created with the given parent (dialogs, property sheets).
    HWND create_attached(HWND parent, const std::function<HWND()>& create);
    // Creates this object's window from a dialog template (dialogs, dialog bars);
    // our window procedure handles its messages before the dialog manager.
    bool create_dialog_window(UINT template_id, HWND parent);

    WNDPROC m_pfnSuper = nullptr;

private:
    friend struct window_procedure;
    void subclass_now();
};

// The module's window procedure for all our windows.
LRESULT CALLBACK classlib_window_procedure(HWND window, UINT message, WPARAM wp, LPARAM lp);
