// The compare dialog: picks one of several other instances' views by the
// caption of its top-level window.
#pragma once
#include "classlib/dialog.h"
#include "classlib/list_box.h"

#include <string>
#include <vector>

namespace dovra {

class CDlgDovraCompare : public CDialog {
public:
    explicit CDlgDovraCompare(CWnd* parent = nullptr);

    std::vector<std::string> m_captions; // in the order of the candidates
    int m_chosen = -1;                   // after OK: the chosen index, or -1

    BOOL OnInitDialog() override;
    void OnOK() override;

    CListBox m_list;
};

// The caption of a view's top-level window (up to 1024 characters).
std::string top_level_caption(HWND view);

} // namespace dovra
