#include "classlib/control_bar.h"

void CControlBar::Place(RECT& area)
{
    if (!m_hWnd || !IsWindowVisible())
        return;
    int width = area.right - area.left;
    int height = CalcHeight(width);
    if (height > area.bottom - area.top)
        height = area.bottom - area.top;
    if (IsBottom()) {
        area.bottom -= height;
        MoveWindow(area.left, area.bottom, width, height);
    } else {
        MoveWindow(area.left, area.top, width, height);
        area.top += height;
    }
}
