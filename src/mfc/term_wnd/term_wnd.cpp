/*
 * Runs a terminal child window over term_emulator, and a console variant of it. OnTermOutput, run
 * for WM_TERM_OUTPUT, takes the chunks queued in m_store and hands them to Output. Output writes
 * them to the emulator, or keeps them in m_pending for a 500 ms retry timer while the emulator
 * refuses or earlier bytes still wait. Keys, characters and pastes become bytes for SendInput,
 * which queues them in m_store for the pump that StartPump started, and may echo them. CCuiWnd
 * also runs the console loop on its own thread over its standard-stream endpoint and attaches its
 * store to the process-wide console output.
 */
#include "mfc/term_wnd/term_wnd.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <stdexcept>
#include <vector>

#include "classlib/cmd_ui.h"
#include "classlib/menu.h"
#include "classlib/resource.h"
#include "misc/charset.h"
#include "misc/win32_util.h"
#include "bridge/console_output.h"
#include "mfc/term_wnd/term_wnd_resource.h"
#include "script/console_loop.h"

namespace tarno {
namespace mfc {
namespace term_wnd {

namespace {

// Registered once per resource instance by register_term_class; both Create paths use it.
const char* const term_class = "term#Control";
const UINT retry_timer = 0;
const UINT retry_ms = 500;
// Output that came while the window drew is told again once keys, clicks and
// painting have had their turn (a timer's message comes after all of them).
const UINT announce_timer = 1;
// CreateOnDlgItem gives the new window this same id, so the dialog finds it where the placeholder
// was.
const int dialog_item = 1019;

void register_term_class()
{
    WNDCLASSA wc{};
    // A class already registered by an earlier window is kept as it is.
    if (GetClassInfoA(resource_instance(), term_class, &wc)) return;
    wc.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS;
    wc.lpfnWndProc = ::DefWindowProcA;
    wc.hInstance = resource_instance();
    wc.hCursor = LoadCursor(nullptr, IDC_IBEAM);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = term_class;
    if (!RegisterClassA(&wc)) throw_resource_exception();
}

} // namespace

BEGIN_MESSAGE_MAP(CTermWnd, CWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_SETFOCUS()
    ON_WM_KILLFOCUS()
    ON_WM_SIZE()
    ON_WM_GETDLGCODE()
    ON_WM_KEYDOWN()
    ON_WM_CHAR()
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
    ON_WM_MOUSEWHEEL()
    ON_WM_VSCROLL()
    ON_WM_TIMER()
    ON_MESSAGE(WM_TERM_OUTPUT, OnTermOutput)
    ON_WM_CONTEXTMENU()
    ON_WM_INITMENUPOPUP()
    ON_COMMAND(ID_TERM_COPY, OnCopy)
    ON_UPDATE_COMMAND_UI(ID_TERM_COPY, OnUpdateCopy)
    ON_COMMAND(ID_TERM_PASTE, OnPaste)
    ON_COMMAND(ID_TERM_SELECT_ALL, OnSelectAll)
END_MESSAGE_MAP()

CTermWnd::CTermWnd() = default;

// The pump is stopped in the body, so its thread ends while m_store and the other members are
// still alive.
CTermWnd::~CTermWnd() { m_pump.stop(); }

BOOL CTermWnd::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    register_term_class();
    return CreateEx(WS_EX_CLIENTEDGE, term_class, "Term", style, rect, parent, id);
}

bool CTermWnd::CreateOnDlgItem(CWnd* dialog)
{
    HWND item = dialog ? ::GetDlgItem(dialog->GetSafeHwnd(), dialog_item) : nullptr;
    if (!item) return false;
    RECT rect;
    ::GetWindowRect(item, &rect);
    // The item's screen rectangle becomes dialog client coordinates, which CreateEx expects for a
    // child. The placeholder is destroyed first, so only one control carries id 1019.
    dialog->ScreenToClient(&rect);
    ::DestroyWindow(item);
    register_term_class();
    return CreateEx(WS_EX_CLIENTEDGE, term_class, "Term", WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP, rect,
                    dialog, dialog_item) != FALSE;
}

void CTermWnd::Stop() { m_pump.stop(); }

// ---- Output ----

void CTermWnd::KeepPending(const char* bytes, size_t length)
{
    m_pending.append(bytes, length);
    // Only the newest term_pending_limit bytes are kept: with 1 MiB waiting and 100 more bytes,
    // the oldest 100 are dropped.
    if (m_pending.size() > term_pending_limit) m_pending.erase(0, m_pending.size() - term_pending_limit);
    // Setting the same timer id again restarts the 500 ms. Without a window no timer is set, and
    // the bytes wait for a later call that sets one.
    if (m_hWnd) SetTimer(retry_timer, retry_ms);
}

void CTermWnd::Output(const char* bytes, size_t length)
{
    if (!length) return;
    // Output keeps its order: while earlier output waits, new output waits behind it.
    if (!m_pending.empty() || !m_term.write(bytes, length)) KeepPending(bytes, length);
}

int CTermWnd::Printf(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    va_list copy;
    va_copy(copy, args);
    // The first pass with a null buffer only measures. It uses a copy because a va_list cannot be
    // used again once vsnprintf has consumed it.
    int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (length < 0) {
        va_end(args);
        throw std::runtime_error("format");
    }
    // One extra byte holds the terminating NUL that vsnprintf writes; Output gets the length
    // without it.
    std::vector<char> text(static_cast<size_t>(length) + 1);
    std::vsnprintf(text.data(), text.size(), format, args);
    va_end(args);
    Output(text.data(), static_cast<size_t>(length));
    return length;
}

LRESULT CTermWnd::OnTermOutput(WPARAM, LPARAM)
{
    // Only what waited when the message came: output that keeps arriving while
    // this draws is told again after the input that waits, so input is handled in
    // between.
    bridge::chunk_queue::chunk chunk;
    // The count is taken first, so chunks pushed while this loop runs are left for the timer
    // below. Empty chunks are skipped.
    for (size_t n = m_store.output_count(); n > 0 && m_store.pop_output(chunk); --n) {
        if (chunk.empty()) continue;
        Output(reinterpret_cast<const char*>(chunk.data()), chunk.size());
    }
    m_store.output_taken();
    // A minimum-delay timer is set instead of looping, because WM_TIMER comes only after the input
    // and paint messages that wait.
    if (m_store.output_count() > 0) SetTimer(announce_timer, USER_TIMER_MINIMUM);
    return 0;
}

void CTermWnd::OnTimer(UINT_PTR id)
{
    if (id == announce_timer) {
        // The one-shot timer ends, and flushing the store has the waiting output told again.
        KillTimer(announce_timer);
        m_store.flush();
        return;
    }
    if (id != retry_timer) {
        CWnd::OnTimer(id);
        return;
    }
    // The retry timer is one-shot too. It is set again only while the emulator still refuses, as
    // it does before the first sizing.
    KillTimer(retry_timer);
    if (m_pending.empty()) return;
    if (m_term.write(m_pending.data(), m_pending.size()))
        m_pending.clear();
    else
        SetTimer(retry_timer, retry_ms);
}

// ---- Input ----

bool CTermWnd::StartPump(bridge::operation_base* b)
{
    // A second call changes nothing: the endpoint and local echo are set only on the first start.
    if (m_pump.is_running()) return true;
    m_store.set_window(m_hWnd);
    m_local_echo = true;
    m_input = b;
    return m_pump.start(&m_store, b);
}

void CTermWnd::SendInput(const char* bytes, size_t length, bool echo)
{
    if (!m_input || !length) return;
    // Whether to echo is settled before the bytes go on: a reader that takes them
    // (a script's read that ends with this line) must not change the answer.
    const bool shown = echo && m_local_echo && EchoesTyping();
    // Through the pump's input queue: a full pipe never holds up this thread.
    m_store.push_input(bytes, length);
    // The echo goes through Output, so it lines up behind any output still pending.
    if (shown) Output(bytes, length);
}

BOOL CTermWnd::PreTranslateMessage(MSG* message)
{
    if (message->hwnd == m_hWnd && message->message == WM_KEYDOWN) {
        // GetKeyState is negative while the key is down.
        bool ctrl = GetKeyState(VK_CONTROL) < 0, shift = GetKeyState(VK_SHIFT) < 0;
        WPARAM k = message->wParam;
        // The clipboard keys act on this window; cut and undo keys do nothing here
        // rather than reach the frame, whose view would change its data unseen.
        if ((ctrl && (k == 'C' || k == VK_INSERT))) {
            if (m_selection_shown) OnCopy();
            return TRUE;
        }
        if ((ctrl && k == 'V') || (shift && k == VK_INSERT)) {
            OnPaste();
            return TRUE;
        }
        // Alt+Backspace counts as undo here. Ctrl+A also selects all.
        if ((ctrl && (k == 'X' || k == 'Z' || k == 'Y' || k == 'A')) || (shift && k == VK_DELETE) ||
            (k == VK_BACK && GetKeyState(VK_MENU) < 0)) {
            if (ctrl && k == 'A') OnSelectAll();
            return TRUE;
        }
    }
    return CWnd::PreTranslateMessage(message);
}

// Every key is asked for, so Tab, Enter and the arrows reach this window instead of moving the
// dialog's focus.
UINT CTermWnd::OnGetDlgCode() { return DLGC_WANTARROWS | DLGC_WANTTAB | DLGC_WANTALLKEYS | DLGC_WANTCHARS; }

void CTermWnd::OnKeyDown(UINT key, UINT repeat, UINT flags)
{
    // A key the input method has taken is left to default handling and does not clear the
    // selection.
    if (key == VK_PROCESSKEY) {
        CWnd::OnKeyDown(key, repeat, flags);
        return;
    }
    if (m_selection_shown) {
        m_selection_shown = false;
        m_term.clear_selection();
    }
    const char* arrow = nullptr;
    switch (key) {
    case VK_LEFT: arrow = "\x1B[D"; break;
    case VK_UP: arrow = "\x1B[A"; break;
    case VK_RIGHT: arrow = "\x1B[C"; break;
    case VK_DOWN: arrow = "\x1B[B"; break;
    default: break;
    }
    if (arrow) {
        // A lead byte still waiting is dropped, so it is not joined with the escape sequence.
        // Arrow sequences are never echoed.
        m_lead_byte = 0;
        SendInput(arrow, 3, false);
    }
}

void CTermWnd::OnChar(UINT c, UINT, UINT)
{
    // Characters arrive as code page 932 bytes; a double-byte one in two messages.
    char b = static_cast<char>(c);
    // The second byte completes the character, and the pair goes as one piece, so a reader never
    // sees half of it.
    if (m_lead_byte) {
        char pair[2] = {m_lead_byte, b};
        m_lead_byte = 0;
        SendInput(pair, 2, true);
        return;
    }
    if (misc::is_sjis_lead(static_cast<unsigned char>(b))) {
        m_lead_byte = b;
        return;
    }
    if (b == '\r') {
        SendInput("\r\n", 2, true); // Enter sends CR LF
        return;
    }
    SendInput(&b, 1, true);
}

// ---- Window ----

int CTermWnd::OnCreate(LPCREATESTRUCTA create)
{
    if (CWnd::OnCreate(create) == -1) return -1;
    m_store.set_window(m_hWnd);
    // Zero columns and rows size the emulator to the whole client area; OnSize repeats this on
    // each resize.
    m_term.attach(m_hWnd, 0, 0);
    ShowScrollBar(SB_VERT, TRUE);
    return 0;
}

void CTermWnd::OnDestroy()
{
    Stop();
    CWnd::OnDestroy();
}

void CTermWnd::OnPaint()
{
    PAINTSTRUCT ps;
    // Drawing goes into an off-screen bitmap that is copied in one BitBlt, and OnEraseBkgnd skips
    // the erase, so the window does not flicker. The bitmap is at least 1x1, because a zero-size
    // client would give no bitmap.
    HDC dc = BeginPaint(m_hWnd, &ps);
    RECT client;
    GetClientRect(&client);
    HDC memory = CreateCompatibleDC(dc);
    HBITMAP bitmap = CreateCompatibleBitmap(dc, std::max<LONG>(client.right, 1), std::max<LONG>(client.bottom, 1));
    HGDIOBJ old = SelectObject(memory, bitmap);
    m_term.paint(memory);
    BitBlt(dc, 0, 0, client.right, client.bottom, memory, 0, 0, SRCCOPY);
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    EndPaint(m_hWnd, &ps);

    // The scroll bar follows each paint. Its range covers all lines, its page is the screen's rows
    // and its position is the top line: with 100 lines and 25 rows, a top of 75 shows the last
    // page.
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    info.nMin = 0;
    info.nMax = std::max(static_cast<int>(m_term.lines().size()) - 1, 0);
    info.nPage = static_cast<UINT>(m_term.rows());
    info.nPos = m_term.top();
    SetScrollInfo(SB_VERT, &info, TRUE);
}

BOOL CTermWnd::OnEraseBkgnd(CDC*) { return TRUE; }

void CTermWnd::OnSetFocus(CWnd*) { m_term.on_focus(); }

void CTermWnd::OnKillFocus(CWnd*) { m_term.on_kill_focus(); }

void CTermWnd::OnSize(UINT type, int cx, int cy)
{
    CWnd::OnSize(type, cx, cy);
    m_term.attach(m_hWnd, 0, 0);
}

void CTermWnd::OnLButtonDown(UINT, CPoint point)
{
    SetCapture();
    // The press point is kept so that button up can tell a click from a drag.
    m_press = point;
    m_term.select(true, point.x, point.y);
}

void CTermWnd::OnMouseMove(UINT, CPoint point)
{
    if (::GetCapture() == m_hWnd) m_term.select(false, point.x, point.y);
}

void CTermWnd::OnLButtonUp(UINT, CPoint point)
{
    if (::GetCapture() != m_hWnd) return;
    ReleaseCapture();
    // If the mouse moved, the selection ends at the release point and is shown; a plain click
    // clears it.
    if (point.x != m_press.x || point.y != m_press.y) {
        m_selection_shown = true;
        m_term.select(false, point.x, point.y);
    } else {
        m_selection_shown = false;
        m_term.clear_selection();
    }
    // Focus is set after the release, so the caret and the keys come to this window.
    SetFocus();
}

BOOL CTermWnd::OnMouseWheel(UINT, short delta, CPoint)
{
    // The wheel scrolls one line per WHEEL_DELTA notch, with a turn away from the user giving
    // positive lines like the line-up arrow. A partial notch divides to 0.
    m_term.scroll_view(delta / WHEEL_DELTA);
    return TRUE;
}

void CTermWnd::OnVScroll(UINT code, UINT, CWnd*)
{
    SetFocus();
    switch (code) {
    case SB_LINEUP: m_term.scroll_view(1); break;
    case SB_LINEDOWN: m_term.scroll_view(-1); break;
    // A page step is half of max_top, not one screen.
    case SB_PAGEUP: m_term.scroll_view(m_term.max_top() / 2); break;
    case SB_PAGEDOWN: m_term.scroll_view(-(m_term.max_top() / 2)); break;
    case SB_THUMBTRACK: m_term.scroll_to(GetScrollTrackPos(SB_VERT)); break;
    case SB_ENDSCROLL: return;
    default: m_term.scroll_view(0); break; // only asks the next output to snap back
    }
}

// ---- Clipboard commands and the context menu ----

void CTermWnd::OnContextMenu(CWnd*, CPoint point)
{
    CMenu menu;
    if (!menu.LoadMenu(IDR_TERM_MENU)) return;
    HMENU popup = GetSubMenu(menu, 0);
    if (!popup) return;
    // A menu opened from the keyboard gives (-1, -1), so the menu opens at the client's top-left
    // corner instead.
    if (point.x == -1 && point.y == -1) {
        point = CPoint(0, 0);
        ClientToScreen(&point);
    }
    // Owned by this window, so the menu's commands reach this message map.
    TrackPopupMenu(popup, TPM_RIGHTBUTTON, point.x, point.y, 0, m_hWnd, nullptr);
}

void CTermWnd::OnInitMenuPopup(CMenu* popup, UINT, BOOL system_menu)
{
    // The copy item's enabled state is set through OnUpdateCopy before the popup shows; the system
    // menu is left alone.
    if (!system_menu) CCmdUI::UpdateMenu(this, popup->GetSafeHmenu(), false);
}

void CTermWnd::OnCopy()
{
    std::string text = m_term.selected_text();
    // An empty selection puts nothing on the clipboard.
    if (!text.empty()) misc::clipboard_set_text(m_hWnd, text.c_str());
}

void CTermWnd::OnUpdateCopy(CCmdUI* ui) { ui->Enable(m_selection_shown); }

void CTermWnd::OnPaste()
{
    std::string text;
    // Without an input endpoint, pasting does nothing.
    if (!m_input || !OpenClipboard(m_hWnd)) return;
    if (!misc::clipboard_get_text(text) || text.empty()) return;
    SendInput(text.data(), text.size(), true);
}

void CTermWnd::OnSelectAll()
{
    m_term.select_all();
    m_selection_shown = true;
}

// ---- Console ----

CCuiWnd::~CCuiWnd()
{
    // The console thread ends first, then the store leaves the process-wide console output, then
    // the pump stops, all before the members go.
    StopConsole();
    bridge::console_output::instance().detach(&m_store);
    m_pump.stop();
}

bool CCuiWnd::StartStdioPump()
{
    // The standard-stream endpoint becomes the pump's input, so typing goes to the console's
    // standard input.
    if (!StartPump(&m_stdio)) return false;
    // The program's writes into the streams hold back by this window's room.
    bridge::console_output::instance().attach(&m_store);
    return true;
}

void CCuiWnd::StopConsole()
{
    if (!m_console.is_running()) return;
    m_console.interrupt();
    m_stdio.close(); // a read waiting on standard input ends
    // Join comes last, after the interrupt and the close have both had a chance to wake the
    // thread.
    m_console.join();
}

void CCuiWnd::StartConsole(const script::console_command* table)
{
    if (!StartStdioPump()) return;
    // Any earlier console loop is stopped before the streams reopen. The table goes to the new
    // thread as its argument.
    StopConsole();
    m_stdio.open();
    m_console.start(script::console_thread_proc, const_cast<script::console_command*>(table));
}

void CCuiWnd::Stop()
{
    // The order matches the destructor, ending with the base Stop, which stops the pump.
    StopConsole();
    bridge::console_output::instance().detach(&m_store);
    CTermWnd::Stop();
}

} // namespace term_wnd
} // namespace mfc
} // namespace tarno
