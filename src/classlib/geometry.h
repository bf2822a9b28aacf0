// Points, sizes and rectangles: the Win32 records with the few helpers the
// windows and device contexts use.
#pragma once
#include <windows.h>

struct CPoint : POINT {
    CPoint() { x = 0; y = 0; }
    CPoint(int px, int py) { x = px; y = py; }
    CPoint(POINT p) { x = p.x; y = p.y; }
    // The packed form of mouse messages (signed 16-bit halves).
    explicit CPoint(LPARAM packed)
    {
        // Casting each half to short keeps negative coordinates, so a low word of 0xFFFF gives x =
        // -1 for a point left of the client area.
        x = static_cast<short>(LOWORD(packed));
        y = static_cast<short>(HIWORD(packed));
    }
    bool operator==(const POINT& p) const { return x == p.x && y == p.y; }
    bool operator!=(const POINT& p) const { return !(*this == p); }
};

struct CSize : SIZE {
    CSize() { cx = 0; cy = 0; }
    CSize(int w, int h) { cx = w; cy = h; }
    CSize(SIZE s) { cx = s.cx; cy = s.cy; }
    bool operator==(const SIZE& s) const { return cx == s.cx && cy == s.cy; }
};

struct CRect : RECT {
    CRect() { SetRectEmpty(this); }
    CRect(int l, int t, int r, int b) { ::SetRect(this, l, t, r, b); }
    CRect(const RECT& r) { CopyRect(this, &r); }
    // The size is added to the point: CRect(CPoint(10, 20), CSize(30, 40)) gives left 10, top 20,
    // right 40, bottom 60.
    CRect(POINT p, SIZE s) { ::SetRect(this, p.x, p.y, p.x + s.cx, p.y + s.cy); }

    // Width and Height come out negative for an inverted rectangle; call NormalizeRect first when
    // left may exceed right.
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    CSize Size() const { return CSize(Width(), Height()); }
    CPoint TopLeft() const { return CPoint(left, top); }
    CPoint BottomRight() const { return CPoint(right, bottom); }
    // True when right <= left or bottom <= top, so an inverted rectangle also counts as empty.
    bool IsRectEmpty() const { return ::IsRectEmpty(this) != FALSE; }
    bool PtInRect(POINT p) const { return ::PtInRect(this, p) != FALSE; }

    void SetRect(int l, int t, int r, int b) { ::SetRect(this, l, t, r, b); }
    void OffsetRect(int dx, int dy) { ::OffsetRect(this, dx, dy); }
    void InflateRect(int dx, int dy) { ::InflateRect(this, dx, dy); }
    // Shrinks by dx on both the left and the right, so DeflateRect(2, 2) on a 10-wide rectangle
    // leaves it 6 wide.
    void DeflateRect(int dx, int dy) { ::InflateRect(this, -dx, -dy); }
    // When a and b do not overlap, this rectangle is set empty and the result is false.
    bool IntersectRect(const RECT& a, const RECT& b) { return ::IntersectRect(this, &a, &b) != FALSE; }
    bool UnionRect(const RECT& a, const RECT& b) { return ::UnionRect(this, &a, &b) != FALSE; }
    void NormalizeRect()
    {
        // Swaps edges that are out of order: left 50 and right 10 become left 10 and right 50, so
        // Width turns from -40 to 40.
        if (left > right) { LONG t = left; left = right; right = t; }
        if (top > bottom) { LONG t = top; top = bottom; bottom = t; }
    }
    bool operator==(const RECT& r) const { return ::EqualRect(this, &r) != FALSE; }
    bool operator!=(const RECT& r) const { return !(*this == r); }
    operator LPRECT() { return this; }
    operator LPCRECT() const { return this; }
};
