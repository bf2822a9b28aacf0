// Option page "色": the colour table in a colour list (names from a string
// resource, one per line) and the gradation base colour.
#pragma once
#include "classlib/property_page.h"
#include "mfc/list_control/color_list_ctrl.h"

#include <vector>

namespace tarno {
namespace mfc {
namespace dovra_wnd {

class CDovraWndCfgPageColor : public CPropertyPage {
public:
    // names_id: the string resource whose lines name the colours.
    explicit CDovraWndCfgPageColor(UINT names_id);
    // Dynamic creation with the default arguments: the hex view's own 13 names.
    static CPropertyPage* CreateObject();

    // ---- values ----
    int m_gradation_component = 0; // 0 red, 1 green, 2 blue
    BYTE m_gradation[3] = {0, 0, 0};
    UINT m_names_id;
    std::vector<COLORREF> m_colors;
    list_control::CColorListCtrl m_color_list;

    // ---- overridables ----
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    // The sheet confirms: the colours are read back from the list.
    void OnOK() override;

    void OnGradationChanged();

    DECLARE_MESSAGE_MAP()

private:
    void EnableGradationEdits();
};

} // namespace dovra_wnd
} // namespace mfc
} // namespace tarno
