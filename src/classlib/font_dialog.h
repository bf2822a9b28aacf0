// CFontDialog: the system font dialog. The size is in tenths of a point.
#pragma once
#include <windows.h>
#include <commdlg.h>

class CWnd;

class CFontDialog {
public:
    explicit CFontDialog(const LOGFONTA* initial = nullptr, DWORD flags = CF_EFFECTS | CF_SCREENFONTS,
                         CWnd* parent = nullptr);
    CFontDialog(const CFontDialog&) = delete;
    CFontDialog& operator=(const CFontDialog&) = delete;

    INT_PTR DoModal();
    int GetSize() const { return m_cf.iPointSize; }
    void GetCurrentFont(LOGFONTA* font) const { *font = font_; }
    const char* GetFaceName() const { return font_.lfFaceName; }

    CHOOSEFONTA m_cf = {};

private:
    LOGFONTA font_ = {};
};
