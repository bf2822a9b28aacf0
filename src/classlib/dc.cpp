/*
 * Implements CDC's handle bookkeeping and its GDI drawing calls, plus the three scoped DC classes.
 * CDC records in release_ whether it must DeleteDC its handle. CreateCompatibleDC and CreateDC set
 * that flag, while Attach, Detach and DeleteDC clear it, so the destructor never deletes an
 * attached handle. CPaintDC, CClientDC and CWindowDC attach the handle their constructor obtains.
 * Their destructors Detach it before giving it back with EndPaint or ReleaseDC, so CDC's
 * destructor, which runs afterwards, finds nothing to do.
 */
#include "classlib/dc.h"

#include "classlib/gdi_object.h"
#include "classlib/wnd.h"

// Only a handle this object created itself is deleted; attached handles stay with whoever supplied
// them.
CDC::~CDC()
{
    if (release_ == release::delete_dc)
        DeleteDC();
}

// A null handle is refused and leaves the current handle and ownership as they were; an accepted
// handle is marked as not owned.
bool CDC::Attach(HDC dc)
{
    if (!dc)
        return false;
    m_hDC = dc;
    release_ = release::none;
    return true;
}

// Clears ownership along with the handle, so the destructor will not delete what is handed back,
// even if this object created it.
HDC CDC::Detach()
{
    HDC dc = m_hDC;
    m_hDC = nullptr;
    release_ = release::none;
    return dc;
}

// The old owned DC is deleted only after the new one exists, so a failed call leaves the object
// unchanged. A null dc gives a DC compatible with the screen.
bool CDC::CreateCompatibleDC(CDC* dc)
{
    HDC created = ::CreateCompatibleDC(dc ? dc->GetSafeHdc() : nullptr);
    if (!created)
        return false;
    if (release_ == release::delete_dc)
        DeleteDC();
    m_hDC = created;
    release_ = release::delete_dc;
    return true;
}

bool CDC::CreateDC(const char* driver, const char* device, const DEVMODEA* mode)
{
    HDC created = ::CreateDCA(driver, device, nullptr, mode);
    if (!created)
        return false;
    if (release_ == release::delete_dc)
        DeleteDC();
    m_hDC = created;
    release_ = release::delete_dc;
    return true;
}

// Handle and ownership are cleared even when ::DeleteDC fails; false means no handle or a failed
// delete.
bool CDC::DeleteDC()
{
    if (!m_hDC)
        return false;
    bool ok = ::DeleteDC(m_hDC) != FALSE;
    m_hDC = nullptr;
    release_ = release::none;
    return ok;
}

// A null object selects nothing and returns nullptr, the same answer as a failed selection.
HGDIOBJ CDC::SelectObject(CGdiObject* object)
{
    return object ? ::SelectObject(m_hDC, object->GetSafeHandle()) : nullptr;
}

CPoint CDC::SetViewportOrg(int x, int y)
{
    POINT old = {};
    ::SetViewportOrgEx(m_hDC, x, y, &old);
    return CPoint(old);
}

bool CDC::TextOut(int x, int y, const char* text, int length)
{
    return ::TextOutA(m_hDC, x, y, text, length) != FALSE;
}

int CDC::DrawText(const char* text, int length, RECT* rect, UINT format)
{
    return ::DrawTextA(m_hDC, text, length, rect, format);
}

CSize CDC::GetTextExtent(const char* text, int length) const
{
    SIZE size = {};
    ::GetTextExtentPoint32A(m_hDC, text, length, &size);
    return CSize(size);
}

// An opaque ExtTextOut with no text fills r with the background colour without needing a brush;
// the previous background colour is put back afterwards.
void CDC::FillSolidRect(const RECT& r, COLORREF color)
{
    COLORREF old = ::SetBkColor(m_hDC, color);
    ::ExtTextOutA(m_hDC, 0, 0, ETO_OPAQUE, &r, nullptr, 0, nullptr);
    ::SetBkColor(m_hDC, old);
}

void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF color)
{
    // Width and height become a rectangle: (10, 20, 30, 5) fills left 10, top 20, right 40, bottom
    // 25.
    FillSolidRect(CRect(x, y, x + cx, y + cy), color);
}

CPoint CDC::MoveTo(int x, int y)
{
    POINT old = {};
    ::MoveToEx(m_hDC, x, y, &old);
    return CPoint(old);
}

bool CDC::BitBlt(int x, int y, int width, int height, CDC* source, int sx, int sy, DWORD rop)
{
    return ::BitBlt(m_hDC, x, y, width, height, source ? source->GetSafeHdc() : nullptr, sx, sy, rop) != FALSE;
}

int CDC::StartDoc(const char* document_name)
{
    DOCINFOA info = {};
    info.cbSize = sizeof info;
    info.lpszDocName = document_name;
    return ::StartDocA(m_hDC, &info);
}

// The BeginPaint handle is attached without ownership; m_ps keeps the paint data that EndPaint
// needs later.
CPaintDC::CPaintDC(CWnd* window) : hwnd_(window->GetSafeHwnd())
{
    Attach(::BeginPaint(hwnd_, &m_ps));
}

CPaintDC::~CPaintDC()
{
    ::EndPaint(hwnd_, &m_ps);
    Detach();
}

// A null window gets the DC of the whole screen.
CClientDC::CClientDC(CWnd* window) : hwnd_(window ? window->GetSafeHwnd() : nullptr)
{
    Attach(::GetDC(hwnd_));
}

// Detach clears m_hDC before the release, so the base destructor finds nothing left to free.
CClientDC::~CClientDC()
{
    ::ReleaseDC(hwnd_, Detach());
}

CWindowDC::CWindowDC(CWnd* window) : hwnd_(window ? window->GetSafeHwnd() : nullptr)
{
    Attach(::GetWindowDC(hwnd_));
}

CWindowDC::~CWindowDC()
{
    ::ReleaseDC(hwnd_, Detach());
}
