// The extended jump ("ジャンプ": the bytes at the cursor read as an address of a
// chosen width and byte order) and the jump history ("ジャンプ履歴").
#pragma once
#include "classlib/dialog.h"

#include <string>
#include <vector>

namespace dovra {

class CDlgDovraJumpEx : public CDialog {
public:
    CDlgDovraJumpEx(unsigned value, CWnd* parent = nullptr);

    unsigned m_value;
    int m_order = 1; // 0 big, 1 little
    int m_width = 2; // 0 one byte, 1 two bytes, 2 four bytes
    CString m_address;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    void OnRadio();

    DECLARE_MESSAGE_MAP()
};

class CDlgDovraJumpHist : public CDialog {
public:
    // history: the view's, emptied by Clear; view: gets WM_VIEW_JUMP on a double-click.
    CDlgDovraJumpHist(std::vector<unsigned>& history, HWND view, CWnd* parent = nullptr);

    unsigned m_chosen = 0;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnDoubleClick();
    void OnClear();
    bool SelectedPosition(unsigned& position);

    std::vector<unsigned>& m_history;
    HWND m_view;

    DECLARE_MESSAGE_MAP()
};

} // namespace dovra
