// CCheckListBox: an owner-drawn list box (LBS_OWNERDRAWFIXED | LBS_HASSTRINGS) whose
// items carry a check box. A click on the box or Space toggles the check of the
// item; the check is kept in the item's data.
#pragma once
#include "classlib/list_box.h"

class CCheckListBox : public CListBox {
public:
    int GetCheck(int index) const;
    void SetCheck(int index, int check);
    // Width in pixels of the text of an entry, measured in the list's font.
    int TextWidth(const char* text) const;
    void SetHorizontalExtent(int width) { SendMessage(LB_SETHORIZONTALEXTENT, width); }
    int GetHorizontalExtent() const { return static_cast<int>(SendMessage(LB_GETHORIZONTALEXTENT)); }

    BOOL OnChildNotify(UINT message, WPARAM wp, LPARAM lp, LRESULT* result) override;
    void OnLButtonDown(UINT flags, CPoint point);
    void OnKeyDown(UINT key, UINT repeat, UINT flags);

protected:
    void DrawItem(const DRAWITEMSTRUCT& item);
    // The check box's square inside an item's rectangle.
    RECT BoxRect(const RECT& item) const;
    void Toggle(int index);

    DECLARE_MESSAGE_MAP()
};
