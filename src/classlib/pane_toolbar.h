// The toolbar of a docking pane: its commands go to the pane (its parent), and at
// the frame's idle passes its buttons take their states from the pane's update
// handlers rather than the frame's. The button under the pointer puts its prompt
// in the frame's status bar.
#pragma once
#include "classlib/toolbar.h"

class CPaneToolBar : public CMFCToolBar {
public:
    // Created inside `pane` from toolbar resource `id`, with tooltips and fly-by
    // prompts in the frame's status bar, without gripper and borders.
    BOOL CreateInPane(CWnd* pane, UINT id);
    // Routed against the owner window, or the parent when there is none.
    void OnUpdateCmdUI(CWnd* target, bool disable_if_no_handler) override;
};
