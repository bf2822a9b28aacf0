/*
 * Paints and toggles the check boxes of an owner-drawn list box whose item data holds each check.
 * The parent reflects WM_DRAWITEM to OnChildNotify, which draws the text to the right of a square
 * computed by BoxRect. A left click left of that square's right edge, or the Space key, calls
 * Toggle, which flips the data through SetCheck and repaints only that item's rectangle.
 */
#include "classlib/check_list_box.h"

#include "classlib/message_map.h"

BEGIN_MESSAGE_MAP(CCheckListBox, CListBox)
    ON_WM_LBUTTONDOWN()
    ON_WM_KEYDOWN()
END_MESSAGE_MAP()

int CCheckListBox::GetCheck(int index) const
{
    LRESULT data = SendMessage(LB_GETITEMDATA, index);
    // LB_ERR for a bad index reads as unchecked, and any non-zero data counts as checked, so the
    // answer is 0 or 1.
    return data == LB_ERR ? 0 : static_cast<int>(data != 0);
}

void CCheckListBox::SetCheck(int index, int check)
{
    SendMessage(LB_SETITEMDATA, index, check ? 1 : 0);
    RECT r;
    if (SendMessage(LB_GETITEMRECT, index, reinterpret_cast<LPARAM>(&r)) != LB_ERR)
        ::InvalidateRect(m_hWnd, &r, FALSE);
}

int CCheckListBox::TextWidth(const char* text) const
{
    HDC dc = ::GetDC(m_hWnd);
    HGDIOBJ old = ::SelectObject(dc, reinterpret_cast<HFONT>(SendMessage(WM_GETFONT)));
    SIZE size = {0, 0};
    ::GetTextExtentPoint32A(dc, text, lstrlenA(text), &size);
    ::SelectObject(dc, old);
    ::ReleaseDC(m_hWnd, dc);
    return size.cx;
}

RECT CCheckListBox::BoxRect(const RECT& item) const
{
    // The square is two pixels shorter than the item, with a 6-pixel minimum: a 16-pixel item
    // gives a 14-pixel box at left+2, top+1.
    int side = item.bottom - item.top - 2;
    if (side < 6)
        side = 6;
    RECT box = {item.left + 2, item.top + 1, item.left + 2 + side, item.top + 1 + side};
    return box;
}

void CCheckListBox::Toggle(int index)
{
    if (index < 0 || index >= GetCount())
        return;
    SetCheck(index, !GetCheck(index));
}

void CCheckListBox::DrawItem(const DRAWITEMSTRUCT& item)
{
    if (item.itemID == static_cast<UINT>(-1))
        return;
    HDC dc = item.hDC;
    bool selected = (item.itemState & ODS_SELECTED) != 0;
    ::SetBkColor(dc, ::GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    ::SetTextColor(dc, ::GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    RECT box = BoxRect(item.rcItem);
    RECT text_rect = item.rcItem;
    text_rect.left = box.right + 4;
    CString text = GetText(static_cast<int>(item.itemID));
    ::ExtTextOutA(dc, text_rect.left, text_rect.top, ETO_OPAQUE | ETO_CLIPPED, &item.rcItem, text,
                  static_cast<UINT>(text.GetLength()), nullptr);
    // The strip up to two pixels past the box is refilled with the window colour, so the box stays
    // on a plain background in a selected item.
    RECT frame = item.rcItem;
    frame.right = box.right + 2;
    ::FillRect(dc, &frame, ::GetSysColorBrush(COLOR_WINDOW));
    ::DrawFrameControl(dc, &box, DFC_BUTTON, DFCS_BUTTONCHECK | (item.itemData ? DFCS_CHECKED : 0));
    if (item.itemState & ODS_FOCUS)
        ::DrawFocusRect(dc, &text_rect);
}

BOOL CCheckListBox::OnChildNotify(UINT message, WPARAM wp, LPARAM lp, LRESULT* result)
{
    if (message == WM_DRAWITEM) {
        DrawItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(lp));
        *result = TRUE;
        return TRUE;
    }
    return CListBox::OnChildNotify(message, wp, lp, result);
}

void CCheckListBox::OnLButtonDown(UINT flags, CPoint point)
{
    // Default runs first, so the list box selects and focuses the item before the hit test.
    Default();
    LRESULT hit = SendMessage(LB_ITEMFROMPOINT, 0, MAKELPARAM(point.x, point.y));
    int index = LOWORD(hit);
    // A non-zero high word means the point lies outside every item.
    if (HIWORD(hit) != 0)
        return;
    RECT r;
    if (SendMessage(LB_GETITEMRECT, index, reinterpret_cast<LPARAM>(&r)) == LB_ERR)
        return;
    // Clicks on the text only select the item.
    if (point.x < BoxRect(r).right + 2)
        Toggle(index);
    (void)flags;
}

void CCheckListBox::OnKeyDown(UINT key, UINT repeat, UINT flags)
{
    if (key == VK_SPACE) {
        // Space is consumed here and never reaches the default handler.
        Toggle(GetCurSel());
        return;
    }
    Default();
    (void)repeat;
    (void)flags;
}
