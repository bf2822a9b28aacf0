/*
 * Creates fonts from sizes in tenths of a point by turning the size into a negative pixel height
 * for a device. When no device is given, the screen's device context is borrowed just long enough
 * to read its vertical resolution.
 */
#include "classlib/font.h"

#include "classlib/dc.h"

#include <cstring>

int CFont::PointsToHeight(int tenths, HDC dc)
{
    // 720 is the number of tenths of a point in an inch. At 96 pixels per inch, 100 tenths gives
    // -MulDiv(100, 96, 720) = -13.
    return -MulDiv(tenths, ::GetDeviceCaps(dc, LOGPIXELSY), 720);
}

bool CFont::CreatePointFont(int tenths, const char* face, CDC* dc)
{
    LOGFONTA font = {};
    font.lfCharSet = DEFAULT_CHARSET;
    font.lfHeight = tenths;
    if (face)
        lstrcpynA(font.lfFaceName, face, LF_FACESIZE);
    return CreatePointFontIndirect(&font, dc);
}

bool CFont::CreatePointFontIndirect(const LOGFONTA* font, CDC* dc)
{
    LOGFONTA scaled = *font;
    HDC screen = nullptr;
    HDC target = dc ? dc->GetSafeHdc() : nullptr;
    if (!target)
        target = screen = GetDC(nullptr);
    scaled.lfHeight = PointsToHeight(font->lfHeight, target);
    if (screen)
        ReleaseDC(nullptr, screen);
    return CreateFontIndirect(&scaled);
}
