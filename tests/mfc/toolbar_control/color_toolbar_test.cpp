/*
 * Tests the colour toolbar: first the pixel transforms used for disabled and hot images, then
 * loading toolbar resources and checking each of the normal, disabled and hot image lists against
 * the source bitmap. resource_pixels reads a bitmap resource as top-row-first packed pixels.
 * drawn_image draws one list entry over magenta and reads it back, so pixels the mask hides show
 * as magenta. The fixture creates a 400 by 200 host in SetUp, and each test calls create() before
 * loading. The last test checks that bad ids and an uncreated list answer false.
 */
#include "classlib/test_host.h"
#include "mfc/toolbar_control/color_toolbar.h"
#include "mfc/toolbar_control/color_transform.h"
#include "toolbar_test_resource.h"

#include <gtest/gtest.h>
#include <vector>

using namespace tarno::mfc::toolbar_control;

namespace {

// Each row of the table is a source pixel and the grey expected for it. The fourth argument of
// disabled_grey picks one of two ways of summing the channels, and both ways must give the same
// grey, e.g. white 255, black 0.
TEST(ColorTransform, DisabledGreyAndHotValuesComeOutExactlyInBothSumOrders)
{
    struct {
        unsigned char r, g, b, grey;
    } greys[] = {{255, 255, 255, 255}, {0, 0, 0, 0}, {128, 128, 128, 180},
                 {255, 0, 0, 139},     {0, 255, 0, 195}, {0, 0, 255, 86}};
    for (const auto& c : greys) {
        // The int casts print the channels as numbers rather than as characters.
        EXPECT_EQ(disabled_grey(c.r, c.g, c.b, false), c.grey) << int(c.r) << "," << int(c.g) << "," << int(c.b);
        EXPECT_EQ(disabled_grey(c.r, c.g, c.b, true), c.grey) << int(c.r) << "," << int(c.g) << "," << int(c.b);
    }
    struct {
        unsigned char in, out;
    } hots[] = {{255, 255}, {0, 0}, {128, 97}, {192, 171}, {64, 36}};
    // A few fixed points: 255 and 0 map to themselves and 128 maps to 97.
    for (const auto& c : hots)
        EXPECT_EQ(hot_channel(c.in), c.out) << int(c.in);
    // Over the whole range the values are those of plain double arithmetic (sums
    // taken from a reference computed with IEEE doubles), whatever unit computes them.
    int hot_sum = 0;
    for (int v = 0; v < 256; ++v) {
        // hot_channel never raises a channel, so a hot image is never brighter than its source.
        EXPECT_LE(hot_channel(static_cast<unsigned char>(v)), v);
        hot_sum += hot_channel(static_cast<unsigned char>(v));
    }
    // A sum over all 256 inputs catches a change in any single value the short table above misses.
    EXPECT_EQ(hot_sum, 27094);
    long grey_sums[2] = {0, 0};
    // Stepping by 15 samples 0, 15, …, 255, which is 18 values per channel and 5832 colours. Each
    // colour is summed once per order, and both totals must equal the same reference.
    for (int r = 0; r < 256; r += 15)
        for (int g = 0; g < 256; g += 15)
            for (int b = 0; b < 256; b += 15)
                for (int order = 0; order < 2; ++order)
                    grey_sums[order] += disabled_grey(r, g, b, order == 1);
    EXPECT_EQ(grey_sums[0], 1022982);
    EXPECT_EQ(grey_sums[1], 1022982);
}

// The pixels of a bitmap resource, top row first, as 32-bit BGRA.
std::vector<DWORD> resource_pixels(UINT id, int& width, int& height)
{
    // LR_CREATEDIBSECTION makes GetObjectA report the pixel memory in bmBits. A plain
    // device-dependent bitmap would leave bmBits null.
    HBITMAP bitmap = static_cast<HBITMAP>(
        LoadImageA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(id), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    BITMAP info = {};
    GetObjectA(bitmap, sizeof info, &info);
    width = info.bmWidth;
    height = info.bmHeight;
    std::vector<DWORD> pixels(width * height);
    const unsigned char* bits = static_cast<const unsigned char*>(info.bmBits);
    // Bytes per pixel is 3 for a 24-bit resource and 4 for a 32-bit one. bmWidthBytes pads each
    // row to a 4-byte boundary, so a 15-pixel 24-bit row is 48 bytes, not 45.
    int bytes = info.bmBitsPixel / 8;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // The stored rows are read bottom-up, so row y of the result comes from stored row
            // height-1-y.
            const unsigned char* p = bits + (height - 1 - y) * info.bmWidthBytes + x * bytes;
            // Memory order is B, G, R and optionally A, packed so blue is the low byte. A 24-bit
            // pixel gets alpha 0, which is why light grey compares as 0xC0C0C0 below.
            pixels[y * width + x] = p[0] | p[1] << 8 | p[2] << 16 | (bytes == 4 ? p[3] << 24 : 0);
        }
    DeleteObject(bitmap);
    return pixels;
}

// An image of a list drawn over a magenta background, as 0x00RRGGBB values.
std::vector<DWORD> drawn_image(HIMAGELIST list, int index, int width, int height)
{
    // The target is compatible with the screen so GetPixel reads back the colours as
    // ImageList_Draw produced them.
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP target = CreateCompatibleBitmap(screen, width, height);
    ReleaseDC(nullptr, screen);
    HGDIOBJ old = SelectObject(dc, target);
    // Anything the list's mask leaves undrawn reads back as RGB(255, 0, 255).
    HBRUSH magenta = CreateSolidBrush(RGB(255, 0, 255));
    RECT all = {0, 0, width, height};
    FillRect(dc, &all, magenta);
    DeleteObject(magenta);
    ImageList_Draw(list, index, dc, 0, 0, ILD_NORMAL);
    std::vector<DWORD> out(width * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            out[y * width + x] = GetPixel(dc, x, y);
    // The bitmap is selected out before it is deleted, because GDI does not delete a bitmap still
    // selected into a DC.
    SelectObject(dc, old);
    DeleteObject(target);
    DeleteDC(dc);
    return out;
}

class ColorToolbarTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(host.CreateHost(400, 200)); }
    // Creates the bar as a flat top-aligned child of the host. Every test calls this before
    // loading.
    void create() { ASSERT_TRUE(bar.CreateEx(&host, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP)); }

    CTestHost host;
    CColorToolBar bar;
};

TEST_F(ColorToolbarTest, TwentyFourBitImagesOfOddWidthKeepTheirMaskInAllThreeLists)
{
    create();
    // With 1 as the second argument, LoadColorToolBar fills all three lists. The test with 0 shows
    // that only a normal list is built then.
    ASSERT_TRUE(bar.LoadColorToolBar(IDR_ODD24, 1));
    ASSERT_EQ(bar.GetCount(), 4);
    // Index 1 is a separator with id 0, so four buttons share three images, as checked at each
    // list's image count.
    const UINT ids[4] = {ID_TB_FIRST, 0, ID_TB_SECOND, ID_TB_THIRD};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(bar.GetItemID(i), ids[i]);
    EXPECT_EQ(bar.GetButtonSize().cx, 13);
    EXPECT_EQ(bar.GetButtonSize().cy, 10);
    const CColorImageList& images = bar.Images();
    // The bar's normal, hot and disabled lists are the very handles held by Images().
    EXPECT_EQ(bar.GetImageList(), images.m_normal.GetSafeHandle());
    EXPECT_EQ(bar.GetHotImageList(), images.m_hot.GetSafeHandle());
    EXPECT_EQ(bar.GetDisabledImageList(), images.m_disabled.GetSafeHandle());

    int width = 0, height = 0;
    std::vector<DWORD> loaded = resource_pixels(IDR_ODD24, width, height);
    // The strip is 15 pixels wide, holding three 5-pixel images side by side. Its odd width
    // exercises the padded row stride in resource_pixels.
    ASSERT_EQ(width, 15);
    const HIMAGELIST lists[3] = {images.m_normal, images.m_disabled, images.m_hot};
    for (int list = 0; list < 3; ++list) {
        ASSERT_EQ(ImageList_GetImageCount(lists[list]), 3) << list;
        for (int image = 0; image < 3; ++image) {
            std::vector<DWORD> shown = drawn_image(lists[list], image, 5, 3);
            for (int y = 0; y < 3; ++y)
                for (int x = 0; x < 5; ++x) {
                    // Image i starts at column i*5 of the strip.
                    DWORD bgr = loaded[y * width + image * 5 + x];
                    unsigned char b = bgr & 0xFF, g = bgr >> 8 & 0xFF, r = bgr >> 16 & 0xFF;
                    COLORREF expected = RGB(255, 0, 255);
                    // Source pixels of 0xC0C0C0 must be masked out in every list and show the
                    // magenta background. Every other pixel takes its list's transform.
                    if (bgr != 0xC0C0C0) {
                        // List 0 keeps the colour, list 1 greys with the first sum order, and list
                        // 2 applies hot_channel to each channel.
                        if (list == 0)
                            expected = RGB(r, g, b);
                        else if (list == 1)
                            expected = RGB(disabled_grey(r, g, b, false), disabled_grey(r, g, b, false),
                                           disabled_grey(r, g, b, false));
                        else
                            expected = RGB(hot_channel(r), hot_channel(g), hot_channel(b));
                    }
                    EXPECT_EQ(shown[y * 5 + x], expected)
                        << "list " << list << " image " << image << " at " << x << "," << y;
                }
        }
    }
}

TEST_F(ColorToolbarTest, ThirtyTwoBitImagesKeepTheirAlphaWithoutAMaskColour)
{
    create();
    // The 32-bit resource is loaded in the three-list mode. The button size it yields differs from
    // the 24-bit case.
    ASSERT_TRUE(bar.LoadColorToolBar(IDR_ALPHA32, 1));
    EXPECT_EQ(bar.GetButtonSize().cx, 24);
    EXPECT_EQ(bar.GetButtonSize().cy, 22);
    int width = 0, height = 0;
    std::vector<DWORD> loaded = resource_pixels(IDR_ALPHA32, width, height);
    const CColorImageList& images = bar.Images();
    const HIMAGELIST lists[3] = {images.m_normal, images.m_disabled, images.m_hot};
    for (int list = 0; list < 3; ++list) {
        ASSERT_EQ(ImageList_GetImageCount(lists[list]), 2);
        for (int image = 0; image < 2; ++image) {
            IMAGEINFO info = {};
            ASSERT_TRUE(ImageList_GetImageInfo(lists[list], image, &info));
            // A negative height asks GetDIBits for top-down rows, so stored row y matches source
            // row y.
            BITMAPINFO header = {};
            header.bmiHeader.biSize = sizeof header.bmiHeader;
            header.bmiHeader.biWidth = info.rcImage.right;
            header.bmiHeader.biHeight = -(info.rcImage.bottom);
            header.bmiHeader.biPlanes = 1;
            header.bmiHeader.biBitCount = 32;
            std::vector<DWORD> stored(info.rcImage.right * info.rcImage.bottom);
            HDC dc = CreateCompatibleDC(nullptr);
            // GetDIBits copies the list's bitmap as 32-bit pixels, and each image sits at its
            // rcImage within it.
            GetDIBits(dc, info.hbmImage, 0, info.rcImage.bottom, stored.data(), &header, DIB_RGB_COLORS);
            DeleteDC(dc);
            // Each image is 16 by 15, and source image i starts at column i*16.
            for (int y = 0; y < 15; ++y)
                for (int x = 0; x < 16; ++x) {
                    DWORD in = loaded[y * width + image * 16 + x];
                    DWORD out = stored[(info.rcImage.top + y) * info.rcImage.right + info.rcImage.left + x];
                    // Only the top byte is compared. Colours differ between lists, but the alpha
                    // of each pixel must come through unchanged in all three.
                    EXPECT_EQ(out >> 24, in >> 24) << "alpha, list " << list << " at " << x << "," << y;
                }
        }
    }
}

TEST_F(ColorToolbarTest, OtherModesFillOnlyASixteenColourNormalList)
{
    create();
    ASSERT_TRUE(bar.LoadColorToolBar(IDR_ALPHA32, 0));
    const CColorImageList& images = bar.Images();
    // Mode 0 builds a 4-bit (16-colour) normal list, and leaves the hot and disabled lists
    // uncreated. The bar then reports no hot list either.
    EXPECT_EQ(images.GetColorFlag(), static_cast<UINT>(ILC_COLOR4));
    EXPECT_EQ(ImageList_GetImageCount(images.m_normal), 2);
    EXPECT_EQ(images.m_hot.GetSafeHandle(), nullptr);
    EXPECT_EQ(images.m_disabled.GetSafeHandle(), nullptr);
    EXPECT_EQ(bar.GetHotImageList(), nullptr);
}

TEST_F(ColorToolbarTest, EveryFailureAnswersFalse)
{
    create();
    EXPECT_FALSE(bar.LoadColorToolBar(999, 1));          // no button list
    EXPECT_FALSE(bar.LoadColorToolBar(IDR_NO_BITMAP, 1)); // no bitmap
    // After a failed load the bar has no image list.
    EXPECT_EQ(bar.GetImageList(), nullptr);

    CColorImageList lists;
    // LoadBitmap on a list not yet created answers false.
    EXPECT_FALSE(lists.LoadBitmap(IDR_ALPHA32)); // not created
    // A zero-size Create fails, and GetWidth reports -1 until a Create succeeds.
    EXPECT_FALSE(lists.Create(0, 0, 1, 1));
    EXPECT_EQ(lists.GetWidth(), -1);
    EXPECT_FALSE(lists.LoadBitmap(IDR_ALPHA32));
    ASSERT_TRUE(lists.Create(16, 15, 1, 2));
    EXPECT_EQ(lists.GetWidth(), 16);
    // Even a created list answers false for a resource that has no bitmap.
    EXPECT_FALSE(lists.LoadBitmap(IDR_NO_BITMAP));
}

} // namespace
