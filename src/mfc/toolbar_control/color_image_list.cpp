/*
 * Builds toolbar image lists from bitmap resources. Create makes a normal list, plus hot and
 * disabled lists in 32-bit mode 1, or only the normal list in 4-bit colour otherwise. It must
 * succeed before LoadBitmap, which refuses while the width is unset. In 4-bit mode LoadBitmap adds
 * the bitmap straight to the normal list with the toolbar mask colour. Otherwise load_high_colour
 * reads the pixels once and adds them, through one DIB section, unchanged, greyed and passed
 * through hot_channel, to the normal, disabled and hot lists in turn.
 */
#include "mfc/toolbar_control/color_image_list.h"

#include "classlib/resource.h"
#include "mfc/toolbar_control/color_transform.h"

#include <cstring>
#include <memory>
#include <vector>

namespace tarno {
namespace mfc {
namespace toolbar_control {

namespace {

// A header with room for the colour masks or palette GetDIBits may add behind it.
struct bitmap_header {
    BITMAPINFOHEADER header;
    // 256 entries cover the largest colour table that an image of up to 8 bits per pixel carries.
    RGBQUAD colours[256];
};

struct gdi_deleter {
    void operator()(void* object) const { ::DeleteObject(static_cast<HGDIOBJ>(object)); }
};
using gdi_handle = std::unique_ptr<void, gdi_deleter>;

struct dc_deleter {
    void operator()(HDC dc) const { ::DeleteDC(dc); }
};
using dc_handle = std::unique_ptr<std::remove_pointer<HDC>::type, dc_deleter>;

// True when all three colour bytes are 0xC0; derive leaves such 24-bit pixels as they are, so the
// list's mask still finds them.
bool is_mask(const unsigned char* pixel)
{
    return pixel[0] == 0xC0 && pixel[1] == 0xC0 && pixel[2] == 0xC0;
}

enum class transform { disabled, hot };

// Writes every pixel of `loaded` through the transform into `out` (same layout:
// rows of row_length bytes, pixels of `bytes` bytes stored blue, green, red[, alpha]).
// 24-bit mask pixels stay the mask colour; alpha stays as loaded.
void derive(const std::vector<unsigned char>& loaded, unsigned char* out, int width, int rows, int row_length,
            int bytes, transform kind)
{
    // The copy keeps the row padding and, in 32-bit images, the alpha bytes that the loop never
    // writes.
    std::memcpy(out, loaded.data(), loaded.size());
    for (int row = 0; row < rows; ++row) {
        for (int x = 0; x < width; ++x) {
            size_t at = static_cast<size_t>(row) * row_length + static_cast<size_t>(x) * bytes;
            const unsigned char* in = &loaded[at];
            unsigned char* px = out + at;
            if (bytes == 3 && is_mask(in))
                continue;
            if (kind == transform::disabled) {
                // disabled_grey takes red, green and blue, since the bytes are stored blue first,
                // along with whether the pixel has alpha.
                unsigned char grey = disabled_grey(in[2], in[1], in[0], bytes == 4);
                px[0] = px[1] = px[2] = grey;
            } else {
                px[0] = hot_channel(in[0]);
                px[1] = hot_channel(in[1]);
                px[2] = hot_channel(in[2]);
            }
        }
    }
}

} // namespace

CColorImageList::~CColorImageList()
{
    delete_lists();
}

void CColorImageList::delete_lists()
{
    m_disabled.DeleteImageList();
    m_hot.DeleteImageList();
    m_normal.DeleteImageList();
}

bool CColorImageList::Create(int width, int height, int mode, int initial_count)
{
    // The size is reset first, so a failed Create leaves LoadBitmap refusing.
    m_width = -1;
    m_height = -1;
    delete_lists();
    m_color_flag = mode == 1 ? ILC_COLOR32 : ILC_COLOR4;
    UINT flags = m_color_flag | ILC_MASK;
    if (!m_normal.Create(width, height, flags, initial_count, 1))
        return false;
    // If either extra list fails, all the lists are deleted.
    if (mode == 1 && (!m_hot.Create(width, height, flags, initial_count, 1) ||
                      !m_disabled.Create(width, height, flags, initial_count, 1))) {
        delete_lists();
        return false;
    }
    m_width = width;
    m_height = height;
    return true;
}

bool CColorImageList::LoadBitmap(UINT id)
{
    if (m_width <= 0)
        return false;
    gdi_handle bitmap(::LoadImageA(resource_instance(), MAKEINTRESOURCEA(id), IMAGE_BITMAP, 0, 0,
                                   LR_CREATEDIBSECTION | LR_DEFAULTSIZE));
    if (!bitmap)
        return false;
    if (m_color_flag == ILC_COLOR4)
        return m_normal.Add(static_cast<HBITMAP>(bitmap.get()), toolbar_mask_color) != -1;
    return load_high_colour(static_cast<HBITMAP>(bitmap.get()));
}

bool CColorImageList::load_high_colour(HBITMAP bitmap)
{
    // The screen DC is needed only to make a compatible memory DC, so it is released at once.
    HDC screen = ::GetDC(nullptr);
    dc_handle dc(::CreateCompatibleDC(screen));
    ::ReleaseDC(nullptr, screen);
    if (!dc)
        return false;

    bitmap_header info = {};
    info.header.biSize = sizeof(BITMAPINFOHEADER);
    // The first call, with no pixel buffer, only fills in the header.
    if (!::GetDIBits(dc.get(), bitmap, 0, 0, nullptr, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS))
        return false;
    // Anything that is not 32-bit is read as 24-bit BI_RGB with no colour table, so palette images
    // come out as plain pixels that derive can work on byte by byte.
    if (info.header.biBitCount != 32)
        info.header.biBitCount = 24;
    info.header.biCompression = BI_RGB;
    info.header.biClrUsed = 0;
    info.header.biClrImportant = 0;
    int bytes = info.header.biBitCount / 8;
    int width = info.header.biWidth;
    // A negative height marks a top-down image; the row count is its absolute value.
    int rows = info.header.biHeight < 0 ? -info.header.biHeight : info.header.biHeight;
    if (width <= 0 || rows <= 0)
        return false;
    // DIB rows are padded to 4 bytes: 15 pixels at 3 bytes make 45 bytes, stored as 48.
    int row_length = (width * bytes + 3) & ~3;
    info.header.biSizeImage = static_cast<DWORD>(row_length) * rows;
    std::vector<unsigned char> loaded(info.header.biSizeImage);
    // Getting fewer rows than asked for counts as failure.
    if (::GetDIBits(dc.get(), bitmap, 0, rows, loaded.data(), reinterpret_cast<BITMAPINFO*>(&info),
                    DIB_RGB_COLORS) != rows)
        return false;

    void* bits = nullptr;
    // The section uses the same header, so its layout matches loaded byte for byte.
    gdi_handle section(
        ::CreateDIBSection(dc.get(), reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!section || !bits)
        return false;
    HBITMAP image = static_cast<HBITMAP>(section.get());
    unsigned char* pixels = static_cast<unsigned char*>(bits);

    // An image list may change the bitmap it is given (masked pixels turn black),
    // so every list gets its pixels written anew from the loaded ones.
    auto add = [&](CImageList& list) {
        ::GdiFlush();
        // GdiFlush has GDI finish any queued work on the section before the list reads it. A
        // 32-bit image goes in with no mask, relying on its alpha; a 24-bit image is masked by
        // toolbar_mask_color.
        return (bytes == 4 ? list.Add(image, static_cast<HBITMAP>(nullptr)) : list.Add(image, toolbar_mask_color)) != -1;
    };
    // The normal list gets the pixels exactly as loaded.
    std::memcpy(pixels, loaded.data(), loaded.size());
    if (!add(m_normal))
        return false;
    // derive rewrites every pixel from loaded, so any change the previous Add made to the section
    // does not carry into the next list.
    derive(loaded, pixels, width, rows, row_length, bytes, transform::disabled);
    if (!add(m_disabled))
        return false;
    derive(loaded, pixels, width, rows, row_length, bytes, transform::hot);
    return add(m_hot);
}

} // namespace toolbar_control
} // namespace mfc
} // namespace tarno
