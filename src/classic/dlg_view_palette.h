// CDlgViewPalette: the older program's analysis palette, a child dialog in the
// second pane of the frame's splitter. It lists the Palette rows ("型", "値")
// evaluated at the view's cursor, as dovra2's Palette pane does; its context menu
// copies the selected row's value and edits the rows.
#pragma once
#include "classlib/dialog.h"
#include "mfc/list_control/edit_list_ctrl.h"

#include <string>
#include <vector>

class CChildView;

namespace dovra {
namespace classic {

class CDlgViewPalette : public CDialog {
public:
    CDlgViewPalette();

    tarno::mfc::list_control::CEditListCtrl m_list;
    CChildView* m_view = nullptr;
    std::vector<std::string> m_titles;  // "型", "値"
    std::vector<std::string> m_formats; // the row texts

    // Creates the dialog in parent (a splitter pane).
    bool CreatePane(CWnd* parent);
    // Rebuilds the rows from the view's current state.
    void Refresh();
    // Shows these row texts, evaluated at the view's cursor.
    void FillRows(const std::vector<std::string>& formats);

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override {}
    void OnSize(UINT type, int width, int height);
    void OnCopy();
    void OnEditRows();

    DECLARE_MESSAGE_MAP()
};

// The margin the pane dialogs keep between their controls and their right and
// bottom edges, in pixels.
const int pane_margin = 5;
// Moves the child's right edge (when `right`) and its bottom edge to the margin
// inside the parent's client area; its top-left corner stays.
void stretch_to_margin(CWnd& parent, CWnd& child, bool right);

} // namespace classic
} // namespace dovra
