// Option page "詳細": spacing, margins, columns, address offset and the 3-D edge.
// The rows field shows the visible rows and cannot be edited.
#pragma once
#include "classlib/property_page.h"

namespace tarno {
namespace mfc {
namespace dovra_wnd {

class CDovraWndCfgPageExpart : public CPropertyPage {
public:
    CDovraWndCfgPageExpart();
    // Dynamic creation with the default arguments.
    static CPropertyPage* CreateObject();

    // ---- values ----
    int m_columns = 0;
    int m_edge_3d = 0;
    int m_group_gap = 0;
    int m_char_gap = 0;
    int m_rows = 0;
    int m_left_margin = 0;
    int m_top_margin = 0;
    UINT m_address_offset = 0;
    int m_line_spacing = 0;

    // ---- overridables ----
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
};

} // namespace dovra_wnd
} // namespace mfc
} // namespace tarno
