/*
 * Ties window handles to CWnd objects and routes their messages. A CBT hook armed by
 * creation_scope attaches each object created through CreateEx to its window before the first
 * message and swaps in classlib_window_procedure. That procedure records the current message for
 * Default, calls the object's WindowProc and breaks the link at WM_NCDESTROY. WindowProc goes
 * through OnWndMsg, which routes WM_COMMAND and WM_NOTIFY through OnCommand, OnNotify and
 * OnCmdMsg, hands controls' own notifications back to them by ReflectLastMsg, and otherwise looks
 * the message up in the chain of message maps.
 */
#include "classlib/wnd.h"

#include "classlib/cmd_ui.h"
#include "classlib/resource.h"

#include <map>
#include <memory>
#include <mutex>
#include <unordered_map>

// Swaps the window procedure of a freshly attached object's window.
void classlib_subclass(CWnd* object);

namespace {

// HWND -> object for every window with its own object. Windows of all
// threads share it, so it is locked.
std::mutex g_map_lock;
// A function-local static, so the map is built on first use whatever the order of static
// initialisation.
std::unordered_map<HWND, CWnd*>& permanent_map()
{
    static std::unordered_map<HWND, CWnd*> map;
    return map;
}

// Per thread: temporary objects for windows without one, the message being
// handled (for Default) and the creation in progress.
struct thread_state {
    // Owned here and freed when the outermost dispatch on this thread returns.
    std::map<HWND, std::unique_ptr<CWnd>> temporaries;
    int dispatch_depth = 0;
    // The message being dispatched, saved and restored around each nested dispatch.
    MSG current = {};
    // The object waiting for its window, together with the parent that window must have.
    CWnd* creating = nullptr;
    HWND creating_parent = nullptr;
    // The CBT hook, set only by the outermost creation_scope.
    HHOOK hook = nullptr;
};

thread_state& state()
{
    thread_local thread_state s;
    return s;
}

const char default_class_name[] = "classlib#Wnd";

bool is_ime_window(HWND window)
{
    char name[32] = {};
    GetClassNameA(window, name, sizeof name);
    // IME helper windows are skipped, so the object keeps waiting for its own window.
    return lstrcmpiA(name, "IME") == 0 || lstrcmpiA(name, "MSCTFIME UI") == 0;
}

// Attaches the object waiting in CreateEx to the first window created for it,
// before the window's first message.
LRESULT CALLBACK creation_hook(int code, WPARAM wp, LPARAM lp)
{
    thread_state& s = state();
    // Only the first matching creation takes the object: creating is cleared at once, so windows
    // made during that creation are left alone unless they open their own scope.
    if (code == HCBT_CREATEWND && s.creating) {
        HWND window = reinterpret_cast<HWND>(wp);
        CBT_CREATEWNDA* create = reinterpret_cast<CBT_CREATEWNDA*>(lp);
        if (create->lpcs->hwndParent == s.creating_parent && !is_ime_window(window)) {
            CWnd* object = s.creating;
            s.creating = nullptr;
            // The object is attached before subclassing, so the first message through the new
            // procedure finds it.
            object->Attach(window);
            object->PreSubclassWindow();
            classlib_subclass(object);
        }
    }
    return CallNextHookEx(nullptr, code, wp, lp);
}

// Arms the hook for one creation; nests for windows created while handling
// the creation of another.
class creation_scope {
public:
    creation_scope(CWnd* object, HWND parent) : s_(state()), saved_(s_.creating), saved_parent_(s_.creating_parent)
    {
        // A hook already set by an outer scope is reused and left for that scope to remove.
        hook_was_set_ = s_.hook != nullptr;
        if (!hook_was_set_)
            s_.hook = SetWindowsHookExA(WH_CBT, creation_hook, nullptr, GetCurrentThreadId());
        s_.creating = object;
        s_.creating_parent = parent;
    }
    ~creation_scope()
    {
        // Restores whatever object and parent were waiting when the scope began.
        s_.creating = saved_;
        s_.creating_parent = saved_parent_;
        if (!hook_was_set_ && s_.hook) {
            UnhookWindowsHookEx(s_.hook);
            s_.hook = nullptr;
        }
    }

private:
    thread_state& s_;
    CWnd* saved_;
    HWND saved_parent_;
    bool hook_was_set_;
};

} // namespace

struct window_procedure {
    static LRESULT dispatch(HWND window, UINT message, WPARAM wp, LPARAM lp)
    {
        // Windows without a permanent object get plain default handling.
        CWnd* object = CWnd::FromHandlePermanent(window);
        if (!object)
            return DefWindowProcA(window, message, wp, lp);
        thread_state& s = state();
        // Saved so that Default inside an outer handler still sees that handler's message after a
        // nested one returns.
        MSG saved = s.current;
        s.current.hwnd = window;
        s.current.message = message;
        s.current.wParam = wp;
        s.current.lParam = lp;
        ++s.dispatch_depth;
        LRESULT result = object->WindowProc(message, wp, lp);
        if (message == WM_NCDESTROY) {
            // The window is gone: give the handle back to the system and let
            // the object know (modeless windows may delete themselves there).
            if (object->m_hWnd == window) {
                // The original procedure goes back before Detach clears m_pfnSuper.
                if (object->m_pfnSuper)
                    SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(object->m_pfnSuper));
                object->Detach();
                // Nothing touches object after this, since PostNcDestroy may delete it.
                object->PostNcDestroy();
            }
        }
        s.current = saved;
        // Temporary objects handed out by FromHandle live until the outermost dispatch of this
        // thread ends.
        if (--s.dispatch_depth == 0)
            s.temporaries.clear();
        return result;
    }
    static void subclass(CWnd* object) { object->subclass_now(); }
};

void classlib_subclass(CWnd* object)
{
    window_procedure::subclass(object);
}

LRESULT CALLBACK classlib_window_procedure(HWND window, UINT message, WPARAM wp, LPARAM lp)
{
    return window_procedure::dispatch(window, message, wp, lp);
}

// ---------------------------------------------------------------- map

CWnd::~CWnd()
{
    // Only the object the map holds for the window destroys it; any other object holding the
    // handle just lets go of it.
    if (m_hWnd && FromHandlePermanent(m_hWnd) == this)
        DestroyWindow();
    if (m_hWnd)
        Detach();
}

CWnd* CWnd::FromHandlePermanent(HWND window)
{
    if (!window)
        return nullptr;
    std::lock_guard<std::mutex> lock(g_map_lock);
    auto found = permanent_map().find(window);
    return found == permanent_map().end() ? nullptr : found->second;
}

CWnd* CWnd::FromHandle(HWND window)
{
    if (!window)
        return nullptr;
    if (CWnd* object = FromHandlePermanent(window))
        return object;
    // A window with no permanent object gets one temporary object per thread, reused until the
    // temporaries are cleared.
    auto& temporaries = state().temporaries;
    auto found = temporaries.find(window);
    if (found != temporaries.end())
        return found->second.get();
    struct temporary : CWnd {
        // Clearing m_hWnd first keeps ~CWnd from destroying or detaching the borrowed window.
        ~temporary() override { m_hWnd = nullptr; }
    };
    std::unique_ptr<CWnd> object(new temporary);
    object->m_hWnd = window;
    CWnd* raw = object.get();
    temporaries.emplace(window, std::move(object));
    return raw;
}

bool CWnd::Attach(HWND window)
{
    // Fails on a null window, on an object already attached and on a window that already has an
    // object; m_hWnd is set only after the map entry exists.
    if (!window || m_hWnd)
        return false;
    std::lock_guard<std::mutex> lock(g_map_lock);
    if (!permanent_map().emplace(window, this).second)
        return false;
    m_hWnd = window;
    return true;
}

HWND CWnd::Detach()
{
    HWND window = m_hWnd;
    if (window) {
        std::lock_guard<std::mutex> lock(g_map_lock);
        auto found = permanent_map().find(window);
        // Only the map entry pointing at this object is removed, so a temporary or second object
        // cannot unlink the owner.
        if (found != permanent_map().end() && found->second == this)
            permanent_map().erase(found);
    }
    m_hWnd = nullptr;
    // m_pfnSuper is dropped with the handle, so a subclassed window's old procedure must be put
    // back first, as dispatch and UnsubclassWindow do.
    m_pfnSuper = nullptr;
    return window;
}

void CWnd::subclass_now()
{
    WNDPROC own = classlib_window_procedure;
    WNDPROC old = reinterpret_cast<WNDPROC>(GetWindowLongPtrA(m_hWnd, GWLP_WNDPROC));
    // Skipped when the procedure is already ours, so m_pfnSuper never points back at it and
    // DefWindowProc cannot call it again.
    if (old == own)
        return;
    m_pfnSuper = old;
    SetWindowLongPtrA(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(own));
}

// ---------------------------------------------------------------- creation

BOOL CWnd::PreCreateWindow(CREATESTRUCTA& cs)
{
    // Windows without a class get the shared default class, whose procedure stays DefWindowProcA
    // until the creation hook subclasses the window.
    if (!cs.lpszClass) {
        WNDCLASSA wc = {};
        wc.style = CS_DBLCLKS;
        wc.lpfnWndProc = ::DefWindowProcA;
        wc.hInstance = resource_instance();
        wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
        wc.lpszClassName = default_class_name;
        if (!register_window_class(wc))
            return FALSE;
        cs.lpszClass = default_class_name;
    }
    return TRUE;
}

BOOL CWnd::Create(const char* class_name, const char* window_name, DWORD style, const RECT& rect, CWnd* parent,
                  UINT id, void* param)
{
    return CreateEx(0, class_name, window_name, style | WS_CHILD, rect, parent, id, param);
}

BOOL CWnd::CreateEx(DWORD ex_style, const char* class_name, const char* window_name, DWORD style,
                    const RECT& rect, CWnd* parent, UINT id, void* param)
{
    return CreateEx(ex_style, class_name, window_name, style, rect.left, rect.top, rect.right - rect.left,
                    rect.bottom - rect.top, parent ? parent->m_hWnd : nullptr,
                    reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), param);
}

BOOL CWnd::CreateEx(DWORD ex_style, const char* class_name, const char* window_name, DWORD style, int x, int y,
                    int width, int height, HWND parent, HMENU id_or_menu, void* param)
{
    // An object holds one window, so a second creation fails.
    if (m_hWnd)
        return FALSE;
    CREATESTRUCTA cs = {};
    cs.dwExStyle = ex_style;
    cs.lpszClass = class_name;
    cs.lpszName = window_name;
    cs.style = style;
    cs.x = x;
    cs.y = y;
    cs.cx = width;
    cs.cy = height;
    cs.hwndParent = parent;
    cs.hMenu = id_or_menu;
    cs.hInstance = resource_instance();
    cs.lpCreateParams = param;
    if (!PreCreateWindow(cs)) {
        // A refused creation still gets PostNcDestroy, as a destroyed window would.
        PostNcDestroy();
        return FALSE;
    }
    HWND window;
    {
        // The scope covers only the CreateWindowExA call, so the hook is gone again before
        // returning.
        creation_scope scope(this, cs.hwndParent);
        window = CreateWindowExA(cs.dwExStyle, cs.lpszClass, cs.lpszName, cs.style, cs.x, cs.y, cs.cx, cs.cy,
                                 cs.hwndParent, cs.hMenu, cs.hInstance, cs.lpCreateParams);
    }
    // Success needs the hook to have attached this object to the very window that was created.
    return window != nullptr && m_hWnd == window;
}

HWND CWnd::create_attached(HWND parent, const std::function<HWND()>& create)
{
    // Gives a caller's own creation function the same treatment: the object attaches to the first
    // window created with parent.
    creation_scope scope(this, parent);
    return create();
}

BOOL CWnd::DestroyWindow()
{
    if (!m_hWnd)
        return FALSE;
    HWND window = m_hWnd;
    BOOL ok = ::DestroyWindow(window);
    // A window of another class procedure chain may not have passed through
    // WM_NCDESTROY here; never keep a dead handle in the map.
    if (m_hWnd == window && !IsWindow(window))
        Detach();
    return ok;
}

BOOL CWnd::SubclassWindow(HWND window)
{
    // Attach fails if the window already has an object, and then nothing is subclassed.
    if (!Attach(window))
        return FALSE;
    PreSubclassWindow();
    subclass_now();
    return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT id, CWnd* parent)
{
    // A missing parent or control answers FALSE.
    HWND item = parent ? ::GetDlgItem(parent->m_hWnd, id) : nullptr;
    return item ? SubclassWindow(item) : FALSE;
}

HWND CWnd::UnsubclassWindow()
{
    // Only a subclassed window gets its old procedure back; Detach then unlinks it.
    if (m_pfnSuper)
        SetWindowLongPtrA(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuper));
    return Detach();
}

// ---------------------------------------------------------------- dispatch

const message_map* CWnd::GetThisMessageMap()
{
    // The entry with a null call ends the list and the null base ends the chain, so CWnd itself
    // maps no message.
    static const message_entry entries[] = {{message_kind::window, 0, 0, 0, 0, nullptr}};
    static const message_map map = {nullptr, entries};
    return &map;
}

const message_map* CWnd::GetMessageMap() const
{
    return GetThisMessageMap();
}

const message_entry* CWnd::FindEntry(message_kind kind, UINT message, UINT code, UINT id) const
{
    // Walks the object's own map, then each base map; the first entry found wins, so derived
    // classes override their bases.
    for (const message_map* map = GetMessageMap(); map; map = map->base ? map->base() : nullptr) {
        for (const message_entry* e = map->entries; e->call; ++e) {
            if (e->kind != kind)
                continue;
            switch (kind) {
            case message_kind::window:
                if (e->message == message)
                    return e;
                break;
            case message_kind::update:
                // Update entries match on the command id range only.
                if (id >= e->first_id && id <= e->last_id)
                    return e;
                break;
            case message_kind::command:
            case message_kind::notify:
                // Command and notify entries need both the notification code and an id within
                // range.
                if (e->code == code && id >= e->first_id && id <= e->last_id)
                    return e;
                break;
            case message_kind::reflect_command:
            case message_kind::reflect_notify:
                // Reflected entries are looked up on the control itself, so only the code matters.
                if (e->code == code)
                    return e;
                break;
            }
        }
    }
    return nullptr;
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wp, LPARAM lp)
{
    LRESULT result = 0;
    // Anything OnWndMsg leaves unhandled goes to the previous procedure or to DefWindowProcA.
    if (!OnWndMsg(message, wp, lp, &result))
        result = DefWindowProc(message, wp, lp);
    return result;
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wp, LPARAM lp)
{
    // Subclassed controls pass the message on to their original procedure.
    if (m_pfnSuper)
        return CallWindowProcA(m_pfnSuper, m_hWnd, message, wp, lp);
    return ::DefWindowProcA(m_hWnd, message, wp, lp);
}

LRESULT CWnd::Default()
{
    // Meaningful only inside a handler; outside any dispatch on this thread, current holds an
    // empty MSG.
    const MSG& current = state().current;
    return DefWindowProc(current.message, current.wParam, current.lParam);
}

BOOL CWnd::OnWndMsg(UINT message, WPARAM wp, LPARAM lp, LRESULT* result)
{
    switch (message) {
    case WM_COMMAND:
        if (OnCommand(wp, lp)) {
            *result = 0;
            return TRUE;
        }
        return FALSE;
    case WM_NOTIFY: {
        NMHDR* header = reinterpret_cast<NMHDR*>(lp);
        // A null header is not routed.
        if (header && OnNotify(wp, lp, result))
            return TRUE;
        return FALSE;
    }
    case WM_DRAWITEM: {
        auto* item = reinterpret_cast<DRAWITEMSTRUCT*>(lp);
        // Owner-drawn menu items carry no control window, so they are not reflected.
        if (item && item->CtlType != ODT_MENU && ReflectLastMsg(item->hwndItem, message, wp, lp, result))
            return TRUE;
        break;
    }
    case WM_HSCROLL:
    case WM_VSCROLL:
        // lp is the scroll bar control, or 0 for a window's own scroll bars, which are not
        // reflected.
        if (lp && ReflectLastMsg(reinterpret_cast<HWND>(lp), message, wp, lp, result))
            return TRUE;
        break;
    }
    // After that come the window entries of the message map, whose handler's answer says whether
    // the message was handled.
    if (const message_entry* e = FindEntry(message_kind::window, message, 0, 0))
        return e->call(this, wp, lp, result) ? TRUE : FALSE;
    return FALSE;
}

BOOL CWnd::OnCommand(WPARAM wp, LPARAM lp)
{
    UINT id = LOWORD(wp);
    int code = HIWORD(wp);
    HWND control = reinterpret_cast<HWND>(lp);
    if (!control) {
        // A menu item or an accelerator: it runs only while its update
        // handler leaves it enabled.
        CCmdUI probe;
        probe.m_nID = id;
        // The probe asks the update handler whether the command is enabled; only an explicit
        // Enable(FALSE) blocks it, and a command with no update handler still runs.
        OnCmdMsg(id, CN_UPDATE_COMMAND_UI, &probe, nullptr);
        if (probe.m_bEnableChanged && !probe.m_bEnabled)
            return TRUE;
        // Menu and accelerator commands route with CN_COMMAND, whatever HIWORD(wp) held.
        code = CN_COMMAND;
    } else {
        LRESULT result = 0;
        // The control gets the first chance through reflection; only a command it leaves unhandled
        // reaches the map, with the control's notification code.
        if (ReflectLastMsg(control, WM_COMMAND, wp, lp, &result))
            return TRUE;
    }
    return OnCmdMsg(id, code, nullptr, nullptr);
}

BOOL CWnd::OnNotify(WPARAM, LPARAM lp, LRESULT* result)
{
    NMHDR* header = reinterpret_cast<NMHDR*>(lp);
    // The sending control first gets the notification back through reflection.
    if (ReflectLastMsg(header->hwndFrom, WM_NOTIFY, 0, lp, result))
        return TRUE;
    notify_route route = {header, result};
    // The code is packed as MAKELONG(code, WM_NOTIFY) so that OnCmdMsg can tell it from a command
    // code.
    return OnCmdMsg(static_cast<UINT>(header->idFrom), MAKELONG(header->code, WM_NOTIFY), &route, nullptr);
}

BOOL CWnd::OnCmdMsg(UINT id, int code, void* extra, void* handler_info)
{
    const message_entry* e = nullptr;
    if (code == CN_UPDATE_COMMAND_UI)
        e = FindEntry(message_kind::update, 0, 0, id);
    else if (HIWORD(code) == WM_NOTIFY && code != CN_COMMAND)
        e = FindEntry(message_kind::notify, WM_NOTIFY, static_cast<UINT>(static_cast<short>(LOWORD(code))), id);
    else
        e = FindEntry(message_kind::command, WM_COMMAND, static_cast<UINT>(code), id);
    if (!e)
        return FALSE;
    // With handler_info set, the caller only asks whether a handler exists, and nothing is called.
    if (handler_info)
        return TRUE;
    LRESULT ignored = 0;
    // The handler receives the id as wp and extra, the update state or the notify_route, as lp;
    // its LRESULT is discarded.
    return e->call(this, id, reinterpret_cast<LPARAM>(extra), &ignored) ? TRUE : FALSE;
}

BOOL CWnd::OnChildNotify(UINT message, WPARAM wp, LPARAM lp, LRESULT* result)
{
    return ReflectChildNotify(message, wp, lp, result);
}

BOOL CWnd::ReflectChildNotify(UINT message, WPARAM wp, LPARAM lp, LRESULT* result)
{
    if (message == WM_COMMAND) {
        // Reflected commands are keyed by the notification code in HIWORD(wp), and the handler
        // gets the control's id.
        const message_entry* e = FindEntry(message_kind::reflect_command, WM_COMMAND, HIWORD(wp), 0);
        return e && e->call(this, LOWORD(wp), 0, result);
    }
    if (message == WM_NOTIFY) {
        NMHDR* header = reinterpret_cast<NMHDR*>(lp);
        const message_entry* e = FindEntry(message_kind::reflect_notify, WM_NOTIFY, header->code, 0);
        if (!e)
            return FALSE;
        notify_route route = {header, result};
        // The handler writes the notification's answer through route or result.
        return e->call(this, header->idFrom, reinterpret_cast<LPARAM>(&route), result);
    }
    return FALSE;
}

BOOL CWnd::ReflectLastMsg(HWND child, UINT message, WPARAM wp, LPARAM lp, LRESULT* result)
{
    // Only a child's own notifications go back to it: a window notifying
    // itself, or its parent, is not reflected.
    if (!child || ::GetParent(child) != m_hWnd)
        return FALSE;
    // A child without a permanent object gets no reflection.
    CWnd* object = FromHandlePermanent(child);
    return object ? object->OnChildNotify(message, wp, lp, result) : FALSE;
}

BOOL CWnd::PreTranslateMessage(MSG*)
{
    return FALSE;
}

BOOL CWnd::WalkPreTranslateTree(HWND stop, MSG* message)
{
    // Climbs from the target window through its parents and asks each one that has an object; stop
    // is included, and a null stop climbs to the top.
    for (HWND window = message->hwnd; window; window = ::GetParent(window)) {
        if (CWnd* object = FromHandlePermanent(window))
            if (object->PreTranslateMessage(message))
                return TRUE;
        if (window == stop)
            break;
    }
    return FALSE;
}

bool CWnd::RunModalStep(HWND root)
{
    MSG message;
    BOOL got = ::GetMessageA(&message, nullptr, 0, 0);
    if (got == -1)
        return false;
    // WM_QUIT is posted again so that the loop outside this modal one also ends, with the same
    // code.
    if (got == 0) {
        ::PostQuitMessage(static_cast<int>(message.wParam));
        return false;
    }
    // Modal messages get the same pretranslation, limited to the modal root's tree.
    if (!WalkPreTranslateTree(root, &message)) {
        ::TranslateMessage(&message);
        ::DispatchMessageA(&message);
    }
    return true;
}

// ---------------------------------------------------------------- wrappers

HWND CWnd::GetOwnerHwnd() const
{
    HWND owner = ::GetWindow(m_hWnd, GW_OWNER);
    // An owned popup reports its owner, a child window its parent.
    return owner ? owner : ::GetParent(m_hWnd);
}

CWnd* CWnd::GetOwner() const
{
    // May return a temporary object, valid only until the temporaries are cleared.
    return FromHandle(GetOwnerHwnd());
}

CWnd* CWnd::GetNextDlgTabItem(CWnd* control, BOOL previous) const
{
    return FromHandle(::GetNextDlgTabItem(m_hWnd, control ? control->m_hWnd : nullptr, previous));
}

LRESULT CWnd::SendNotify(UINT code, NMHDR* header) const
{
    NMHDR plain = {};
    if (!header)
        header = &plain;
    // Fills the sender fields of any header passed in, so callers supply only the extra data.
    header->hwndFrom = m_hWnd;
    header->idFrom = GetDlgCtrlID();
    header->code = code;
    // The control id also travels as wParam, as WM_NOTIFY expects.
    return ::SendMessageA(GetOwnerHwnd(), WM_NOTIFY, header->idFrom, reinterpret_cast<LPARAM>(header));
}

void CWnd::GetWindowText(CString& text) const
{
    int length = ::GetWindowTextLengthA(m_hWnd);
    // One extra character holds the terminating null; the buffer is then trimmed to the count
    // actually read.
    char* buffer = text.GetBufferSetLength(length + 1);
    int got = ::GetWindowTextA(m_hWnd, buffer, length + 1);
    text.ReleaseBuffer(got < 0 ? 0 : got);
}

CString CWnd::GetWindowText() const
{
    CString text;
    GetWindowText(text);
    return text;
}

CString CWnd::GetDlgItemText(int id) const
{
    CString text;
    HWND item = ::GetDlgItem(m_hWnd, id);
    if (item) {
        int length = ::GetWindowTextLengthA(item);
        int got = ::GetWindowTextA(item, text.GetBufferSetLength(length + 1), length + 1);
        text.ReleaseBuffer(got < 0 ? 0 : got);
    }
    // A missing item gives an empty string.
    return text;
}

int CWnd::MessageBox(const char* text, const char* caption, UINT type)
{
    return ::MessageBoxA(m_hWnd, text, caption, type);
}

// A RECT is two POINTs, so both corners are mapped in one call.
void CWnd::ClientToScreen(RECT* rect) const
{
    ::MapWindowPoints(m_hWnd, nullptr, reinterpret_cast<POINT*>(rect), 2);
}

void CWnd::ScreenToClient(RECT* rect) const
{
    ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(rect), 2);
}

void CWnd::MoveWindow(int x, int y, int width, int height, BOOL repaint)
{
    ::MoveWindow(m_hWnd, x, y, width, height, repaint);
}

void CWnd::MoveWindow(const RECT& rect, BOOL repaint)
{
    MoveWindow(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, repaint);
}

BOOL CWnd::SetWindowPos(HWND after, int x, int y, int cx, int cy, UINT flags)
{
    return ::SetWindowPos(m_hWnd, after, x, y, cx, cy, flags);
}

BOOL CWnd::SetScrollInfo(int bar, SCROLLINFO* info, BOOL redraw)
{
    // cbSize is set here, so callers fill only the fields they change.
    info->cbSize = sizeof *info;
    ::SetScrollInfo(m_hWnd, bar, info, redraw);
    return TRUE;
}

BOOL CWnd::GetScrollInfo(int bar, SCROLLINFO* info, UINT mask) const
{
    info->cbSize = sizeof *info;
    info->fMask = mask;
    return ::GetScrollInfo(m_hWnd, bar, info);
}

int CWnd::GetScrollTrackPos(int bar) const
{
    SCROLLINFO info = {};
    // A failed read answers 0.
    return GetScrollInfo(bar, &info, SIF_TRACKPOS) ? info.nTrackPos : 0;
}

CPoint CWnd::GetCaretPos()
{
    POINT p = {};
    ::GetCaretPos(&p);
    return CPoint(p);
}

static BOOL modify_long(HWND window, int index, DWORD remove, DWORD add, UINT swp_flags)
{
    DWORD old = static_cast<DWORD>(::GetWindowLongA(window, index));
    DWORD now = (old & ~remove) | add;
    // No change means no write, no SetWindowPos and the answer FALSE: removing WS_BORDER from a
    // window without it does nothing.
    if (now == old)
        return FALSE;
    ::SetWindowLongA(window, index, static_cast<LONG>(now));
    // swp_flags such as SWP_FRAMECHANGED make the system apply the new style at once, while size,
    // position, Z order and activation stay as they were.
    if (swp_flags)
        ::SetWindowPos(window, nullptr, 0, 0, 0, 0,
                       SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | swp_flags);
    return TRUE;
}

BOOL CWnd::ModifyStyle(DWORD remove, DWORD add, UINT swp_flags)
{
    return modify_long(m_hWnd, GWL_STYLE, remove, add, swp_flags);
}

BOOL CWnd::ModifyStyleEx(DWORD remove, DWORD add, UINT swp_flags)
{
    return modify_long(m_hWnd, GWL_EXSTYLE, remove, add, swp_flags);
}
