// CImageList: a system image list owned by the object (deleted with it).
#pragma once
#include <windows.h>
#include <commctrl.h>

class CImageList {
public:
    CImageList() = default;
    ~CImageList() { DeleteImageList(); }
    CImageList(const CImageList&) = delete;
    CImageList& operator=(const CImageList&) = delete;

    // flags: ILC_COLOR* with ILC_MASK or not.
    BOOL Create(int width, int height, UINT flags, int initial, int grow);
    // Images `width` pixels wide cut from the bitmap resource; pixels of `mask`
    // colour become transparent.
    BOOL Create(UINT bitmap_id, int width, int grow, COLORREF mask);
    BOOL DeleteImageList();
    HIMAGELIST GetSafeHandle() const { return m_hImageList; }
    operator HIMAGELIST() const { return m_hImageList; }

    // The index of the first image added, -1 when the list refuses the bitmap.
    // Each image is as wide as the list's images; the bitmap may hold several.
    int Add(HBITMAP bitmap, HBITMAP mask);
    // Pixels of `mask` colour become transparent.
    int Add(HBITMAP bitmap, COLORREF mask);
    int GetImageCount() const { return m_hImageList ? ImageList_GetImageCount(m_hImageList) : 0; }

    HIMAGELIST m_hImageList = nullptr;
};
