// CStatusBar: the bar at the bottom of a frame, divided into panes of free text.
// Panes marked stretch share the width the fixed panes leave, in proportion to
// their own widths; the texts survive a change of the pane layout. Both frames use
// it (the docking frame under the name CMFCStatusBar).
#pragma once
#include "classlib/control_bar.h"
#include "classlib/string.h"

#include <vector>

// Pane styles.
const UINT SBPS_NORMAL = 0;
const UINT SBPS_STRETCH = 0x0800;

class CStatusBar : public CControlBar {
public:
    // --- creation
    // style: window style and bar style (CBRS_*).
    BOOL Create(CWnd* parent, DWORD style = WS_CHILD | WS_VISIBLE | CBRS_ALIGN_BOTTOM, UINT id = 0xE801);
    // One pane per id; id 0 makes a text pane (a separator). Texts are cleared.
    BOOL SetIndicators(const UINT* ids, int count);
    void SetPaneInfo(int index, UINT id, UINT style, int width);

    // --- panes
    int GetCount() const { return static_cast<int>(m_panes.size()); }
    UINT GetItemID(int index) const;
    BOOL SetPaneText(int index, const char* text, BOOL update = TRUE);
    CString GetPaneText(int index) const;
    // Right edges of the panes as the control has them (tests and layout checks).
    std::vector<int> GetPaneEdges() const;

    // --- control bar
    void OnUpdateCmdUI(CWnd* target, bool disable_if_no_handler) override;
    int CalcHeight(int width) override;

protected:
    void OnSize(UINT type, int width, int height);
    void apply_parts();

    struct pane {
        UINT id;
        UINT style;
        int width;
        CString text;
    };
    std::vector<pane> m_panes;

    DECLARE_MESSAGE_MAP()
};

using CMFCStatusBar = CStatusBar;
