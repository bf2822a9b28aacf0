// The hex view painted off screen, as WM_PAINT paints it, and whether a part of it
// shows a text as the view draws it: shared by the tests of the control and of
// both programs' views.
#pragma once
#include "mfc/dovra_wnd/dovra_wnd.h"
#include "test_support.h"

#include <windows.h>

#include <string>

namespace testing_support {

class painted {
public:
    explicit painted(tarno::mfc::dovra_wnd::CDovraWnd& view)
    {
        RECT client;
        ::GetClientRect(view.GetSafeHwnd(), &client);
        width_ = client.right + view.m_horz_position;
        height_ = client.bottom;
        HDC screen = ::GetDC(nullptr);
        dc_ = CreateCompatibleDC(screen);
        bitmap_ = CreateCompatibleBitmap(screen, width_, height_);
        ::ReleaseDC(nullptr, screen);
        old_ = SelectObject(dc_, bitmap_);
        view.PaintView(dc_);
    }
    ~painted()
    {
        SelectObject(dc_, old_);
        DeleteObject(bitmap_);
        DeleteDC(dc_);
    }
    painted(const painted&) = delete;
    painted& operator=(const painted&) = delete;

    COLORREF at(int x, int y) const { return GetPixel(dc_, x, y); }
    // Pixels of the rectangle that differ from `back`.
    int ink(const RECT& r, COLORREF back) const
    {
        int n = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) n += GetPixel(dc_, x, y) != back;
        return n;
    }
    void save_bmp(const std::string& path) const
    {
        BITMAPINFO bi = {};
        bi.bmiHeader.biSize = sizeof bi.bmiHeader;
        bi.bmiHeader.biWidth = width_;
        bi.bmiHeader.biHeight = height_;
        bi.bmiHeader.biPlanes = 1;
        bi.bmiHeader.biBitCount = 24;
        const int stride = (width_ * 3 + 3) & ~3;
        std::string pixels(static_cast<size_t>(stride) * height_, '\0');
        SelectObject(dc_, old_);
        GetDIBits(dc_, bitmap_, 0, height_, &pixels[0], &bi, DIB_RGB_COLORS);
        SelectObject(dc_, bitmap_);
        BITMAPFILEHEADER fh = {};
        fh.bfType = 0x4D42;
        fh.bfOffBits = sizeof fh + sizeof bi.bmiHeader;
        fh.bfSize = fh.bfOffBits + static_cast<DWORD>(pixels.size());
        std::string file(reinterpret_cast<const char*>(&fh), sizeof fh);
        file.append(reinterpret_cast<const char*>(&bi.bmiHeader), sizeof bi.bmiHeader);
        file += pixels;
        write_file(path, file);
    }

private:
    int width_, height_;
    HDC dc_;
    HBITMAP bitmap_;
    HGDIOBJ old_;
};

// Whether the rectangle of the painted view shows `text` as the view draws text at
// (x, y): in its font and that colour, over the view's background (that of editable
// data, or of data that is not).
inline bool shows_text(const painted& p, tarno::mfc::dovra_wnd::CDovraWnd& view, const RECT& r, int x, int y,
                       const std::string& text, COLORREF color)
{
    using tarno::mfc::dovra_wnd::CDovraWnd;
    HDC screen = ::GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, r.right, r.bottom);
    ::ReleaseDC(nullptr, screen);
    HGDIOBJ old_bitmap = SelectObject(dc, bitmap);
    RECT all = {0, 0, r.right, r.bottom};
    const bool editable = (view.m_edit_mode & tarno::mfc::dovra_wnd::HVM_EDITABLE) != 0;
    HBRUSH back = CreateSolidBrush(view.m_colors[editable ? CDovraWnd::color_back1 : CDovraWnd::color_back2]);
    FillRect(dc, &all, back);
    DeleteObject(back);
    SetBkMode(dc, TRANSPARENT);
    HGDIOBJ old_font = SelectObject(dc, view.m_font.GetSafeHandle() ? view.m_font.GetSafeHandle()
                                                                    : GetStockObject(SYSTEM_FIXED_FONT));
    SetTextColor(dc, color);
    TextOutA(dc, x, y, text.c_str(), static_cast<int>(text.size()));
    bool same = true;
    for (int py = r.top; py < r.bottom && same; ++py)
        for (int px = r.left; px < r.right && same; ++px) same = GetPixel(dc, px, py) == p.at(px, py);
    SelectObject(dc, old_font);
    SelectObject(dc, old_bitmap);
    DeleteObject(bitmap);
    DeleteDC(dc);
    return same;
}

} // namespace testing_support
