// Fonts, including creation by point size in tenths of a point for a device
// (the screen when no device context is given).
#pragma once
#include "classlib/gdi_object.h"

class CFont : public CGdiObject {
public:
    bool CreateFontIndirect(const LOGFONTA* font) { return Attach(::CreateFontIndirectA(font)); }
    bool CreatePointFont(int tenths, const char* face, CDC* dc = nullptr);
    // font->lfHeight holds the size in tenths of a point.
    bool CreatePointFontIndirect(const LOGFONTA* font, CDC* dc = nullptr);
    bool GetLogFont(LOGFONTA* font) const { return GetObject(sizeof *font, font) != 0; }
    operator HFONT() const { return static_cast<HFONT>(m_hObject); }

    // Pixel height (negative: character height) of a size in tenths of a point.
    static int PointsToHeight(int tenths, HDC dc);
};
