// CColorImageList: the normal, hot and disabled image lists of a colour toolbar.
// In 32-bit mode (mode 1) the images come from a 32-bit bitmap with alpha (added
// without a mask colour, alpha kept) or a 24-bit one with the mask colour 0xC0C0C0,
// and the hot and disabled images are derived pixel by pixel from the normal ones;
// in any other mode only a 16-colour normal list is filled.
#pragma once
#include "classlib/image_list.h"

namespace tarno {
namespace mfc {
namespace toolbar_control {

// The mask colour of 24-bit and 16-colour toolbar bitmaps.
const COLORREF toolbar_mask_color = RGB(0xC0, 0xC0, 0xC0);

class CColorImageList {
public:
    CColorImageList() = default;
    virtual ~CColorImageList();

    // Empty lists of images width x height: ILC_COLOR32 when mode is 1, else
    // ILC_COLOR4 (and then only the normal list). False leaves no list.
    bool Create(int width, int height, int mode, int initial_count);
    // Fills the lists from the bitmap resource `id`. False on any failure; lists
    // already filled keep their images.
    bool LoadBitmap(UINT id);

    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    UINT GetColorFlag() const { return m_color_flag; }

    CImageList m_normal;
    CImageList m_hot;
    CImageList m_disabled;

private:
    void delete_lists();
    bool load_high_colour(HBITMAP bitmap);

    UINT m_color_flag = ILC_COLOR4;
    int m_width = -1;
    int m_height = -1;
};

} // namespace toolbar_control
} // namespace mfc
} // namespace tarno
