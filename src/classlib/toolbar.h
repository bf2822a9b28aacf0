// CToolBar: a row of buttons, each a command: it sends WM_COMMAND to the frame,
// takes its enabled and checked state from the command's update handler at every
// idle pass, and shows the command's tooltip text (the frame supplies it). With
// CBRS_FLYBY the prompt of the button under the pointer goes to the frame's status
// bar, and the idle text follows when the pointer leaves. Both frames use it (the
// docking frame under the name CMFCToolBar).
#pragma once
#include "classlib/control_bar.h"

#include <vector>

// Resource type of the button list: WORD version 1, WORD width, WORD height,
// WORD count, then count WORD command ids (0 for a separator).
const WORD RT_TOOLBAR_LIST = 241;

// A button-list resource, read and checked.
struct toolbar_resource {
    int width = 0;
    int height = 0;
    std::vector<UINT> ids; // 0 for a separator
};
// False when the resource is missing or malformed.
bool load_toolbar_resource(UINT id, toolbar_resource& out);

// Answers a toolbar tooltip's request for its text (TTN_GETDISPINFO) with the
// tooltip part of the button command's string (with whole_without_break, a string
// without a line break is its own tooltip); false for other notifications.
bool answer_toolbar_tooltip(NMHDR* header, LRESULT* result, bool whole_without_break);

class CToolBar : public CControlBar {
public:
    // --- creation
    // style: window style and bar style (CBRS_*); toolbar_style: the control's own.
    BOOL CreateEx(CWnd* parent, DWORD toolbar_style = TBSTYLE_FLAT,
                  DWORD style = WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP, UINT id = 0xE800);
    BOOL CreateEx(CWnd* parent, DWORD toolbar_style, DWORD style, const RECT& borders, UINT id);
    // Buttons from the list resource `id`, images from the bitmap `id` (one image per
    // command, in list order, magenta 0xFF00FF transparent).
    BOOL LoadToolBar(UINT id);
    // One button per id, 0 giving a separator; images are numbered over the buttons.
    BOOL SetButtons(const UINT* ids, int count);
    // Button and image size in pixels.
    void SetSizes(SIZE button, SIZE image);

    // --- image lists of the control (the bar does not own them)
    HIMAGELIST SetImageList(HIMAGELIST images);
    HIMAGELIST SetHotImageList(HIMAGELIST images);
    HIMAGELIST SetDisabledImageList(HIMAGELIST images);
    HIMAGELIST GetImageList() const { return reinterpret_cast<HIMAGELIST>(SendMessage(TB_GETIMAGELIST)); }
    HIMAGELIST GetHotImageList() const { return reinterpret_cast<HIMAGELIST>(SendMessage(TB_GETHOTIMAGELIST)); }
    HIMAGELIST GetDisabledImageList() const
    {
        return reinterpret_cast<HIMAGELIST>(SendMessage(TB_GETDISABLEDIMAGELIST));
    }

    // --- buttons
    int GetCount() const { return static_cast<int>(SendMessage(TB_BUTTONCOUNT)); }
    // The command of the button at index, 0 for a separator.
    UINT GetItemID(int index) const;
    void GetItemRect(int index, RECT* rect) const { SendMessage(TB_GETITEMRECT, index, reinterpret_cast<LPARAM>(rect)); }
    bool IsButtonEnabled(UINT id) const { return SendMessage(TB_ISBUTTONENABLED, id) != 0; }
    bool IsButtonChecked(UINT id) const { return SendMessage(TB_ISBUTTONCHECKED, id) != 0; }
    SIZE GetButtonSize() const;

    // --- control bar
    void OnUpdateCmdUI(CWnd* target, bool disable_if_no_handler) override;
    int CalcHeight(int width) override;

    ~CToolBar() override;

protected:
    void OnMouseMove(UINT flags, CPoint point);
    LRESULT OnMouseLeave(WPARAM wp, LPARAM lp);
    // Sends the prompt of `id` (AFX_IDS_IDLEMESSAGE: the idle text) to the frame once.
    void show_flyby(UINT id);

    HIMAGELIST m_images = nullptr; // the bitmap of LoadToolBar
    RECT m_borders = {0, 0, 0, 0};
    UINT m_flyby = 0; // the command whose prompt shows, 0 when none

    DECLARE_MESSAGE_MAP()
};

using CMFCToolBar = CToolBar;
