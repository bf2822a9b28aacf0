/*
 * Builds the toolbar in three steps: buttons and sizes from the button-list resource, then the
 * image lists through CColorImageList. The lists are attached to the control only after the bitmap
 * loaded.
 */
#include "mfc/toolbar_control/color_toolbar.h"

namespace tarno {
namespace mfc {
namespace toolbar_control {

CColorToolBar::~CColorToolBar()
{
    // The control goes before the image lists it shows.
    if (m_hWnd)
        DestroyWindow();
}

bool CColorToolBar::LoadColorToolBar(UINT id, int mode)
{
    toolbar_resource list;
    if (!load_toolbar_resource(id, list))
        return false;
    int count = static_cast<int>(list.ids.size());
    if (!SetButtons(list.ids.data(), count))
        return false;
    // Example: 16 x 15 images give 24 x 22 buttons.
    SetSizes(SIZE{list.width + 8, list.height + 7}, SIZE{list.width, list.height});
    if (!m_images.Create(list.width, list.height, mode, count))
        return false;
    bool loaded = m_images.LoadBitmap(id);
    // When loading fails, no list is handed to the control.
    if (loaded) {
        SetImageList(m_images.m_normal);
        SetHotImageList(m_images.m_hot);
        SetDisabledImageList(m_images.m_disabled);
    }
    return loaded;
}

} // namespace toolbar_control
} // namespace mfc
} // namespace tarno
