// CMFCToolBar: a row of 16x16 buttons from a toolbar resource (the bitmap and the
// button list share its id). Each button is a command: it sends WM_COMMAND to the
// frame, takes its enabled and checked state from the command's update handler at
// every idle pass, and shows the command's tooltip text (the frame supplies it).
#pragma once
#include "classlib/control_bar.h"

#include <vector>

// Resource type of the button list: WORD version 1, WORD width, WORD height,
// WORD count, then count WORD command ids (0 for a separator).
const WORD RT_TOOLBAR_LIST = 241;

class CMFCToolBar : public CControlBar {
public:
    // --- creation
    BOOL CreateEx(CWnd* parent, DWORD toolbar_style = TBSTYLE_FLAT,
                  DWORD style = WS_CHILD | WS_VISIBLE | CCS_TOP, UINT id = 0xE800);
    // Buttons from the list resource `id`, images from the bitmap `id` (one image per
    // command, in list order, magenta 0xFF00FF transparent).
    BOOL LoadToolBar(UINT id);

    // --- buttons
    int GetCount() const { return static_cast<int>(SendMessage(TB_BUTTONCOUNT)); }
    // The command of the button at index, 0 for a separator.
    UINT GetItemID(int index) const;
    bool IsButtonEnabled(UINT id) const { return SendMessage(TB_ISBUTTONENABLED, id) != 0; }
    bool IsButtonChecked(UINT id) const { return SendMessage(TB_ISBUTTONCHECKED, id) != 0; }

    // --- control bar
    void OnUpdateCmdUI(CWnd* target, bool disable_if_no_handler) override;
    int CalcHeight(int width) override;

    ~CMFCToolBar() override;

private:
    HIMAGELIST m_images = nullptr;
};
