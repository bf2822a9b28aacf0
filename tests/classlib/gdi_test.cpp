/*
 * Tests the drawing wrappers against real GDI. A memory device context with a selected bitmap is
 * filled, drawn on, copied to a second one and scrolled, with pixels checked after each step. A
 * point-size font is checked against the screen's vertical DPI, and a child window painted through
 * a paint DC is read back through a client DC.
 */
#include "classlib/dc.h"
#include "classlib/font.h"
#include "classlib/gdi_object.h"
#include "classlib/test_host.h"

#include <gtest/gtest.h>

TEST(GdiTest, MemoryDcFillsLinesAndBlits)
{
    // A null window gives a DC for the whole screen, whose format the memory DCs and bitmaps copy.
    CClientDC screen(nullptr);
    CDC memory;
    ASSERT_TRUE(memory.CreateCompatibleDC(&screen));
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&screen, 40, 20));
    EXPECT_EQ(bitmap.GetBitmapInfo().bmWidth, 40);
    // The old bitmap is kept and selected back at the end, so the bitmap is no longer selected
    // when both are destroyed.
    HGDIOBJ old = memory.SelectObject(&bitmap);
    memory.FillSolidRect(CRect(0, 0, 40, 20), RGB(255, 255, 255));
    // The five-by-five square covers x 10 to 14 and y 5 to 9, so (12,7) is red and (9,7), one
    // column to its left, stays white.
    memory.FillSolidRect(10, 5, 5, 5, RGB(255, 0, 0));
    EXPECT_EQ(memory.GetPixel(12, 7), RGB(255, 0, 0));
    EXPECT_EQ(memory.GetPixel(9, 7), RGB(255, 255, 255));

    CPen pen(PS_SOLID, 1, RGB(0, 0, 255));
    memory.SelectObject(&pen);
    memory.MoveTo(0, 15);
    memory.LineTo(40, 15);
    EXPECT_EQ(memory.GetPixel(20, 15), RGB(0, 0, 255));

    CDC copy;
    ASSERT_TRUE(copy.CreateCompatibleDC(&screen));
    CBitmap target;
    ASSERT_TRUE(target.CreateCompatibleBitmap(&screen, 40, 20));
    copy.SelectObject(&target);
    ASSERT_TRUE(copy.BitBlt(0, 0, 40, 20, &memory, 0, 0, SRCCOPY));
    EXPECT_EQ(copy.GetPixel(12, 7), RGB(255, 0, 0));

    // Moving pixels with ScrollDC: the red square moves 5 to the left.
    memory.ScrollDC(-5, 0, nullptr, nullptr, nullptr, nullptr);
    // After the shift the square spans x 5 to 9, so (7,7) is red.
    EXPECT_EQ(memory.GetPixel(7, 7), RGB(255, 0, 0));
    memory.SelectObject(old);
}

TEST(GdiTest, PointFontHeightFollowsTheDeviceResolution)
{
    CClientDC screen(nullptr);
    int dpi = screen.GetDeviceCaps(LOGPIXELSY);
    CFont font;
    ASSERT_TRUE(font.CreatePointFont(140, "FixedSys"));
    LOGFONTA lf = {};
    ASSERT_TRUE(font.GetLogFont(&lf));
    // CreatePointFont takes tenths of a point, and the negative height asks for character height;
    // at 96 dpi this is -MulDiv(140, 96, 720) = -19.
    EXPECT_EQ(lf.lfHeight, -MulDiv(140, dpi, 720));
    EXPECT_STREQ(lf.lfFaceName, "FixedSys");

    CDC memory;
    ASSERT_TRUE(memory.CreateCompatibleDC(&screen));
    memory.SelectObject(&font);
    TEXTMETRICA tm = {};
    ASSERT_TRUE(memory.GetTextMetrics(&tm));
    EXPECT_GT(tm.tmAveCharWidth, 0);
    EXPECT_GT(memory.GetTextExtent("AAAA").cx, memory.GetTextExtent("A").cx);
    // A fresh DC starts in MM_TEXT with its viewport origin at (0,0), and each setter returns the
    // previous value.
    EXPECT_EQ(memory.SetMapMode(MM_LOMETRIC), MM_TEXT);
    EXPECT_EQ(memory.SetViewportOrg(200, 100), CPoint(0, 0));
    EXPECT_EQ(memory.SetViewportOrg(0, 0), CPoint(200, 100));
}

namespace {

class CPaintedWnd : public CWnd {
public:
    int paints = 0;

protected:
    void OnPaint()
    {
        CPaintDC dc(this);
        ++paints;
        CRect r;
        GetClientRect(&r);
        dc.FillSolidRect(r, RGB(0, 128, 0));
    }
    // Skipping the erase means the window's colour comes only from OnPaint.
    BOOL OnEraseBkgnd(CDC*) { return TRUE; }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CPaintedWnd, CWnd)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

} // namespace

TEST(GdiTest, PaintDcPaintsTheWindow)
{
    CTestHost host;
    ASSERT_TRUE(host.CreateHost(100, 100, true));
    CPaintedWnd w;
    ASSERT_TRUE(w.Create(nullptr, "", WS_VISIBLE, CRect(10, 10, 60, 60), &host, 1));
    // Invalidate followed by UpdateWindow paints before returning, so paints is already counted
    // when checked.
    w.Invalidate();
    w.UpdateWindow();
    EXPECT_GE(w.paints, 1);
    CClientDC dc(&w);
    EXPECT_EQ(dc.GetPixel(5, 5), RGB(0, 128, 0));
}
