// Painting and scrolling of the hex view: a full 1920x1080 view in every character
// mode, and scrolling through 1000 lines one line at a time. Needs a display
// (run under Xvfb); without one the figures are skipped.
#include "bench.h"

#include "classlib/wnd.h"
#include "mfc/dovra_wnd/dovra_wnd.h"

#include <string>

namespace {

using tarno::mfc::dovra_wnd::CDovraWnd;

const char* const mode_names[] = {"ASCII", "EBCDIC", "Shift_JIS", "EUC-JP", "UTF-8", "UCS-2", "gradation"};

struct bench_host : CWnd {
};

// A 1920x1080 view holding 1 MiB of text-like bytes, with columns filling the width.
bool make_view(bench_host& host, CDovraWnd& view)
{
    if (!host.CreateEx(0, nullptr, "bench", WS_POPUP | WS_VISIBLE, 0, 0, 1920, 1080, nullptr, nullptr)) return false;
    RECT rc = {0, 0, 1920, 1080};
    if (!view.Create(0, WS_CHILD | WS_VISIBLE | WS_VSCROLL, rc, &host, 1)) return false;
    view.ReallocBuffer(0x100000);
    std::string bytes(0x100000, '\0');
    unsigned seed = 12345;
    for (char& c : bytes) {
        seed = seed * 1103515245u + 12345u;
        unsigned r = (seed >> 16) & 0xFF;
        // Mostly printable text with some double-byte leads, as firmware strings look.
        c = static_cast<char>(r < 160 ? 0x20 + r % 0x5F : r);
    }
    view.AssignData(reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<unsigned>(bytes.size()));
    const int cw = view.m_char_width > 0 ? view.m_char_width : 8;
    view.m_columns = static_cast<unsigned>((1920 - 20 * cw) / (3 * cw + 1) / 4 * 4);
    view.RecalcLayout();
    view.SetSelection(0x40, 0x200);
    return true;
}

BENCHMARK("hex view paint")
{
    bench_host host;
    CDovraWnd view;
    if (!make_view(host, view)) {
        bench::report("hex view paint (no display: skipped)", 0, "");
        return;
    }
    RECT client;
    ::GetClientRect(view.GetSafeHwnd(), &client);
    HDC screen = ::GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, client.right, client.bottom);
    ::ReleaseDC(nullptr, screen);
    HGDIOBJ old = SelectObject(dc, bitmap);
    for (int mode = 0; mode <= 6; ++mode) {
        view.m_char_mode = mode;
        double s = bench::best_seconds(20, [&] { view.PaintView(dc); GdiFlush(); });
        bench::report("PaintView 1920x1080, " + std::to_string(view.m_columns) + " columns, " + mode_names[mode],
                      s * 1000, "ms/frame");
    }
    // What WM_PAINT adds: the bitmap, the copy to the window.
    view.m_char_mode = 2;
    double s = bench::best_seconds(20, [&] { view.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW); });
    bench::report("WM_PAINT 1920x1080, Shift_JIS", s * 1000, "ms/frame");
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    view.DestroyWindow();
    host.DestroyWindow();
}

BENCHMARK("hex view scroll")
{
    bench_host host;
    CDovraWnd view;
    if (!make_view(host, view)) {
        bench::report("hex view scroll (no display: skipped)", 0, "");
        return;
    }
    view.m_char_mode = 2;
    view.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    double s = bench::best_seconds(3, [&] {
        view.SetTopOffset(0, false);
        for (int i = 0; i < 1000; ++i) view.ScrollDown(1);
    });
    bench::report("ScrollDown(1) x 1000 with repaint, Shift_JIS", s * 1000 / 1000, "ms/line");
    // Reference: moving the same pixels alone, as the window system does it here.
    HWND hwnd = view.GetSafeHwnd();
    RECT band = {0, 20, 1920, 1060};
    double r = bench::best_seconds(3, [&] {
        for (int i = 0; i < 1000; ++i) {
            HDC dc = ::GetDC(hwnd);
            ScrollDC(dc, 0, -16, &band, &band, nullptr, nullptr);
            ::ReleaseDC(hwnd, dc);
            GdiFlush();
        }
    });
    bench::report("reference: ScrollDC of the same band x 1000", r * 1000 / 1000, "ms/line");
    // Reference: redrawing the vertical bar at a new position, which every scroll does.
    SCROLLINFO si = {sizeof si, SIF_RANGE | SIF_PAGE | SIF_POS, 0, 65535, 60, 0, 0};
    r = bench::best_seconds(3, [&] {
        for (int i = 0; i < 1000; ++i) {
            si.nPos = i;
            ::SetScrollInfo(hwnd, SB_VERT, &si, TRUE);
        }
    });
    bench::report("reference: SetScrollInfo with redraw x 1000", r * 1000 / 1000, "ms/line");
    view.DestroyWindow();
    host.DestroyWindow();
}

} // namespace
