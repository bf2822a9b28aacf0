// Option page "基本": address and character columns, frame lines, group size,
// fill byte and the display font. The page only holds the values; the options
// sheet loads its members before and applies them after.
#pragma once
#include "classlib/property_page.h"

namespace tarno {
namespace mfc {
namespace dovra_wnd {

class CDovraWndCfgPageBasic : public CPropertyPage {
public:
    CDovraWndCfgPageBasic();
    // Dynamic creation with the default arguments.
    static CPropertyPage* CreateObject();

    // ---- values ----
    LOGFONTA m_font = {};
    int m_font_size = 0; // tenths of a point
    BYTE m_fill_byte = 0;
    int m_frame_lines = 0;
    int m_separator_kind = 0; // 0..3: a separator every 1, 2, 4 or 8 bytes
    int m_chars_shown = 0;
    int m_address_shown = 0;
    int m_group_size = 0;

    // ---- overridables ----
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;

    // The font button: the system font dialog, fixed-pitch screen fonts.
    void OnFont();

    DECLARE_MESSAGE_MAP()
};

} // namespace dovra_wnd
} // namespace mfc
} // namespace tarno
