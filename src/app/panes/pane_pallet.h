// CPanePallet: the "Palette" pane, a two-column list ("型", "値") of the row formats
// evaluated at the view's cursor: typed values read there and figures of the view
// (cursor, selection, page, size). The user copies a value and edits the rows in
// the palette row dialog; the rows are kept in the Palette setting.
#pragma once
#include "classlib/pane_toolbar.h"
#include "classlib/docking_pane.h"
#include "mfc/list_control/edit_list_ctrl.h"

#include <string>
#include <vector>

class CChildView;

namespace dovra {

class CPanePalletToolBar : public CPaneToolBar {
};

// The rows of the Palette setting: split at ",", runs of commas counting as one.
std::vector<std::string> split_palette_setting(const std::string& setting);

// What both programs' palettes do with their list: show the row texts evaluated at
// the view's cursor (only the values change when the rows are the same), copy the
// value of the single selected row, and edit the rows in the palette row dialog
// (true after OK, formats then the new rows, stored in Palette).
void fill_palette_list(tarno::mfc::list_control::CEditListCtrl& list, const std::vector<std::string>& formats,
                       CChildView* view);
void copy_palette_value(tarno::mfc::list_control::CEditListCtrl& list);
bool edit_palette_rows(const std::string& title, std::vector<std::string>& formats, CChildView& view, CWnd* parent);

class CPanePallet : public CDockablePane {
public:
    CPanePallet();

    // Set by the frame before the window is created.
    std::vector<std::string> m_formats;
    CChildView* m_view = nullptr;

    // The list's row texts as formats, refilled for the view's state now.
    void Refresh();
    // Rebuilds the list for the view's state; rows that compile to nothing are left
    // out. When the rows are those shown, only changed values are rewritten, so the
    // list does not flicker while the cursor runs.
    void FillRows(const std::vector<std::string>& formats);

    void AdjustLayout() override;

    tarno::mfc::list_control::CEditListCtrl m_list;
    CPanePalletToolBar m_toolbar;

protected:
    int OnCreate(LPCREATESTRUCTA cs);
    void OnCopy();
    void OnEditRows();
    void OnUpdateAlways(CCmdUI* ui);

    std::vector<std::string> m_titles;

    DECLARE_MESSAGE_MAP()
};

} // namespace dovra
