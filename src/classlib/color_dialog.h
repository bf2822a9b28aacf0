// CColorDialog: the system colour dialog, opened on an initial colour, with
// 16 custom colours (the object's own, unless m_cc.lpCustColors is pointed at
// an array that should keep them between dialogs).
#pragma once
#include <windows.h>
#include <commdlg.h>

class CWnd;

class CColorDialog {
public:
    explicit CColorDialog(COLORREF initial = 0, DWORD flags = 0, CWnd* parent = nullptr);
    CColorDialog(const CColorDialog&) = delete;
    CColorDialog& operator=(const CColorDialog&) = delete;

    INT_PTR DoModal();
    COLORREF GetColor() const { return m_cc.rgbResult; }

    CHOOSECOLORA m_cc = {};
    COLORREF custom_colors[16] = {};
};
