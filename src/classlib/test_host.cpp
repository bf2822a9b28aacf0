/*
 * Records each WM_COMMAND and WM_NOTIFY that reaches the host as a record of message, sender, id
 * and code. Normal routing, or on_notify for notifications, then decides the answer, and count and
 * last_notify_code search the recorded list.
 */
#include "classlib/test_host.h"

bool CTestHost::CreateHost(int width, int height, bool visible)
{
    // AdjustWindowRectEx turns the wanted client size into the outer window size for this style.
    RECT r = {0, 0, width, height};
    DWORD style = WS_POPUP | WS_CLIPCHILDREN | (visible ? WS_VISIBLE : 0);
    AdjustWindowRectEx(&r, style, FALSE, 0);
    return CreateEx(0, nullptr, "test host", style, 0, 0, r.right - r.left, r.bottom - r.top, nullptr, nullptr)
        != FALSE;
}

int CTestHost::count(UINT message, UINT code) const
{
    int n = 0;
    for (const record& r : records_)
        if (r.message == message && r.code == code)
            ++n;
    return n;
}

int CTestHost::last_notify_code(HWND from) const
{
    // Searches from the newest record backwards, so the latest notification from that window wins.
    for (auto r = records_.rbegin(); r != records_.rend(); ++r)
        if (r->message == WM_NOTIFY && r->from == from)
            return static_cast<int>(r->code);
    return -1;
}

BOOL CTestHost::OnCommand(WPARAM wp, LPARAM lp)
{
    records_.push_back({WM_COMMAND, reinterpret_cast<HWND>(lp), LOWORD(wp), HIWORD(wp)});
    return CWnd::OnCommand(wp, lp);
}

BOOL CTestHost::OnNotify(WPARAM wp, LPARAM lp, LRESULT* result)
{
    NMHDR* header = reinterpret_cast<NMHDR*>(lp);
    records_.push_back({WM_NOTIFY, header->hwndFrom, static_cast<UINT>(header->idFrom), header->code});
    if (on_notify) {
        *result = on_notify(header);
        return TRUE;
    }
    return CWnd::OnNotify(wp, lp, result);
}
