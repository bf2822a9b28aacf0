// The read-only report dialog: a caption and a text shown in a multi-line edit
// with tab stops every 4 dialog units.
#pragma once
#include "classlib/dialog.h"

#include <string>

namespace dovra {

class CDlgDovraInfo : public CDialog {
public:
    explicit CDlgDovraInfo(CWnd* parent = nullptr);

    std::string m_text; // lines end in "\n"
    std::string m_caption;

    // The text with every "\n" as "\r\n", as the edit shows it.
    static std::string EditText(const std::string& text);

protected:
    BOOL OnInitDialog() override;
};

} // namespace dovra
