// CInfoBar: dovra2's status bar. In its two-pane layout it asks its owner for the
// status text at every idle pass and shows the text split at "@"; in its one-pane
// layout (while a menu prompt shows) it asks nothing.
#pragma once
#include "classlib/status_bar.h"

class CInfoBar : public CMFCStatusBar {
public:
    // --- layout
    // Changes the layout when it differs from the current one, or when forced.
    void SetLayout(bool one_pane, bool forced);
    bool IsOnePane() const { return m_one_pane; }

    // --- idle update
    void OnUpdateCmdUI(CWnd* target, bool disable_if_no_handler) override;

private:
    bool m_one_pane = false;
};
