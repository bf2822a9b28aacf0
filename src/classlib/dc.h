// Device contexts: CDC wraps an HDC (owned when created here), CPaintDC brackets
// BeginPaint/EndPaint, CClientDC and CWindowDC get and release a window's DC.
#pragma once
#include <windows.h>

#include "classlib/geometry.h"
#include "classlib/string.h"

class CWnd;
class CGdiObject;
class CFont;
class CPen;
class CBrush;
class CBitmap;

// Wraps the HDC held in the public m_hDC. The inline wrappers pass it straight to the GDI call of
// the same name and return its result, with BOOL results turned into bool.
class CDC {
public:
    CDC() = default;
    virtual ~CDC();
    // Copying is deleted so two objects can never both delete the same owned handle.
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;

    // Handle
    HDC GetSafeHdc() const { return m_hDC; }
    // Lets a CDC be passed wherever an HDC is expected, such as raw GDI calls.
    operator HDC() const { return m_hDC; }
    bool Attach(HDC dc);
    HDC Detach();
    bool CreateCompatibleDC(CDC* dc);
    bool CreateDC(const char* driver, const char* device, const DEVMODEA* mode);
    bool DeleteDC();

    // Objects and state
    HGDIOBJ SelectObject(CGdiObject* object);
    HGDIOBJ SelectObject(HGDIOBJ object) { return ::SelectObject(m_hDC, object); }
    // The returned handle is the object selected before, to be selected back when drawing is done.
    HGDIOBJ SelectStockObject(int index) { return ::SelectObject(m_hDC, GetStockObject(index)); }
    int SaveDC() { return ::SaveDC(m_hDC); }
    // saved is a value from SaveDC, or a negative count back from the latest save.
    bool RestoreDC(int saved) { return ::RestoreDC(m_hDC, saved) != FALSE; }
    COLORREF SetTextColor(COLORREF color) { return ::SetTextColor(m_hDC, color); }
    COLORREF SetBkColor(COLORREF color) { return ::SetBkColor(m_hDC, color); }
    int SetBkMode(int mode) { return ::SetBkMode(m_hDC, mode); }
    int SetMapMode(int mode) { return ::SetMapMode(m_hDC, mode); }
    CPoint SetViewportOrg(int x, int y);
    int GetDeviceCaps(int index) const { return ::GetDeviceCaps(m_hDC, index); }
    int IntersectClipRect(const RECT& r) { return ::IntersectClipRect(m_hDC, r.left, r.top, r.right, r.bottom); }

    // Text
    bool TextOut(int x, int y, const char* text, int length);
    // The CString overloads pass the string's stored length, so the text is not measured up to a
    // terminating zero.
    bool TextOut(int x, int y, const CString& text) { return TextOut(x, y, text, text.GetLength()); }
    int DrawText(const char* text, int length, RECT* rect, UINT format);
    // In the raw overload, a length of -1 has DrawText measure up to the terminating zero.
    int DrawText(const CString& text, RECT* rect, UINT format) { return DrawText(text, text.GetLength(), rect, format); }
    CSize GetTextExtent(const char* text, int length) const;
    CSize GetTextExtent(const CString& text) const { return GetTextExtent(text, text.GetLength()); }
    bool GetTextMetrics(TEXTMETRICA* metrics) const { return ::GetTextMetricsA(m_hDC, metrics) != FALSE; }

    // Fills and lines
    void FillRect(const RECT& r, HBRUSH brush) { ::FillRect(m_hDC, &r, brush); }
    void FillSolidRect(const RECT& r, COLORREF color);
    void FillSolidRect(int x, int y, int cx, int cy, COLORREF color);
    bool Rectangle(const RECT& r) { return ::Rectangle(m_hDC, r.left, r.top, r.right, r.bottom) != FALSE; }
    CPoint MoveTo(int x, int y);
    bool LineTo(int x, int y) { return ::LineTo(m_hDC, x, y) != FALSE; }
    bool DrawEdge(RECT* r, UINT edge, UINT flags) { return ::DrawEdge(m_hDC, r, edge, flags) != FALSE; }
    void DrawFocusRect(const RECT& r) { ::DrawFocusRect(m_hDC, &r); }
    COLORREF GetPixel(int x, int y) const { return ::GetPixel(m_hDC, x, y); }
    COLORREF SetPixel(int x, int y, COLORREF color) { return ::SetPixel(m_hDC, x, y, color); }

    // Pixel transfers
    bool BitBlt(int x, int y, int width, int height, CDC* source, int sx, int sy, DWORD rop);
    bool PatBlt(int x, int y, int width, int height, DWORD rop) { return ::PatBlt(m_hDC, x, y, width, height, rop) != FALSE; }
    bool ScrollDC(int dx, int dy, const RECT* scroll, const RECT* clip, HRGN update, RECT* updated)
    {
        return ::ScrollDC(m_hDC, dx, dy, scroll, clip, update, updated) != FALSE;
    }

    // Printing
    int StartDoc(const char* document_name);
    // StartDoc returns the print job id when positive, and a value at or below zero on failure.
    int StartDoc(DOCINFOA* info) { return ::StartDocA(m_hDC, info); }
    int StartPage() { return ::StartPage(m_hDC); }
    int EndPage() { return ::EndPage(m_hDC); }
    int EndDoc() { return ::EndDoc(m_hDC); }
    int AbortDoc() { return ::AbortDoc(m_hDC); }

    // Public so callers can read it directly; assigning to it does not change the ownership flag.
    HDC m_hDC = nullptr;

protected:
    // Tells the destructor what to do with m_hDC; only delete_dc makes ~CDC delete it.
    enum class release { none, delete_dc, release_dc, end_paint };
    release release_ = release::none;
};

// Meant for WM_PAINT handling only: BeginPaint runs in the constructor and EndPaint in the
// destructor, so the object must live exactly as long as the painting.
class CPaintDC : public CDC {
public:
    explicit CPaintDC(CWnd* window);
    ~CPaintDC() override;
    // Filled by BeginPaint; rcPaint holds the rectangle that needs painting.
    PAINTSTRUCT m_ps;

private:
    // Kept so that EndPaint gets the same window that BeginPaint got.
    HWND hwnd_;
};

// A client-area DC from GetDC, released in the destructor; a null window gives the screen DC.
class CClientDC : public CDC {
public:
    explicit CClientDC(CWnd* window);
    ~CClientDC() override;

private:
    HWND hwnd_;
};

// A DC for the whole window, including the non-client area, from GetWindowDC.
class CWindowDC : public CDC {
public:
    explicit CWindowDC(CWnd* window);
    ~CWindowDC() override;

private:
    HWND hwnd_;
};
