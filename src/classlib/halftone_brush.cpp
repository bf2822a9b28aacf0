/*
 * Builds the halftone pattern brush once per process under std::call_once and returns that handle
 * on every call; if creation fails, it stays null and is never retried.
 */
#include "classlib/halftone_brush.h"

#include <mutex>

HBRUSH halftone_brush()
{
    static HBRUSH brush = nullptr;
    static std::once_flag made;
    std::call_once(made, [] {
        WORD rows[8];
        for (int i = 0; i < 8; ++i)
            rows[i] = static_cast<WORD>(0x5555 << (i & 1));
        HBITMAP pattern = ::CreateBitmap(8, 8, 1, 1, rows);
        if (pattern) {
            brush = ::CreatePatternBrush(pattern);
            ::DeleteObject(pattern);
        }
    });
    return brush;
}
