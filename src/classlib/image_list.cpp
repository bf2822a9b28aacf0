/*
 * Owns one image-list handle. Both Create forms destroy any list already held. The resource form
 * loads a bitmap, sizes the list from it, adds the bitmap with a colour mask and then frees it. On
 * any failure the object is left empty.
 */
#include "classlib/image_list.h"

#include "classlib/resource.h"

BOOL CImageList::Create(int width, int height, UINT flags, int initial, int grow)
{
    DeleteImageList();
    m_hImageList = ImageList_Create(width, height, flags, initial, grow);
    return m_hImageList != nullptr;
}

BOOL CImageList::DeleteImageList()
{
    if (!m_hImageList)
        return FALSE;
    ImageList_Destroy(m_hImageList);
    m_hImageList = nullptr;
    return TRUE;
}

int CImageList::Add(HBITMAP bitmap, HBITMAP mask)
{
    return m_hImageList ? ImageList_Add(m_hImageList, bitmap, mask) : -1;
}

int CImageList::Add(HBITMAP bitmap, COLORREF mask)
{
    return m_hImageList ? ImageList_AddMasked(m_hImageList, bitmap, mask) : -1;
}

BOOL CImageList::Create(UINT bitmap_id, int width, int grow, COLORREF mask)
{
    DeleteImageList();
    HBITMAP bitmap = static_cast<HBITMAP>(
        ::LoadImageA(resource_instance(), MAKEINTRESOURCEA(bitmap_id), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    if (!bitmap || width <= 0)
        return FALSE;
    BITMAP info = {};
    ::GetObjectA(bitmap, sizeof info, &info);
    // The image count is the bitmap width divided by the image width: a 160-pixel strip of
    // 16-pixel images gives 10, and a strip narrower than one image gives 0 and fails.
    int count = info.bmWidth / width;
    bool made = count > 0 && Create(width, info.bmHeight, ILC_COLOR24 | ILC_MASK, count, grow) &&
                Add(bitmap, mask) >= 0;
    ::DeleteObject(bitmap);
    if (!made)
        DeleteImageList();
    return made;
}
