// CColorToolBar: the classic toolbar with button images from a high-colour bitmap
// (32 bits with alpha, or 24 bits with the mask colour 0xC0C0C0) and hot and
// disabled images derived from them, instead of a 16-colour toolbar bitmap.
#pragma once
#include "classlib/toolbar.h"
#include "mfc/toolbar_control/color_image_list.h"

namespace tarno {
namespace mfc {
namespace toolbar_control {

class CColorToolBar : public CToolBar {
public:
    ~CColorToolBar() override;

    // Called once the bar's window exists: buttons from the button-list resource
    // `id`, buttons 8 pixels wider and 7 higher than the images, images from the
    // bitmap `id`. Mode 1 builds 32-bit normal, hot and disabled images; any other
    // mode the 16-colour normal images only (the control draws the other states).
    // False on any failure.
    bool LoadColorToolBar(UINT id, int mode);

    const CColorImageList& Images() const { return m_images; }

private:
    CColorImageList m_images;
};

} // namespace toolbar_control
} // namespace mfc
} // namespace tarno
