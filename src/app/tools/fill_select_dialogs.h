// The fill dialog ("埋め込み編集": a range, the kind of bytes and the byte) and the
// select-range dialog ("選択範囲指定"). Both refuse a range given backwards.
#pragma once
#include "app/file_prompt.h"
#include "classlib/dialog.h"

namespace dovra {

class CDlgDovraSelect : public CDialog {
public:
    explicit CDlgDovraSelect(file_prompt& prompt, CWnd* parent = nullptr, UINT template_id = 0);

    unsigned m_start = 0;
    unsigned m_end = 0;
    int m_digits = 4; // hex digits the addresses are shown with

protected:
    void DoDataExchange(CDataExchange* dx) override;
    void OnOK() override;

    file_prompt& m_prompt;
};

class CDlgDovraEdit : public CDlgDovraSelect {
public:
    explicit CDlgDovraEdit(file_prompt& prompt, CWnd* parent = nullptr);

    int m_kind = 0; // fill_kind
    BYTE m_byte = 0;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    void OnKindClicked();
    DECLARE_MESSAGE_MAP()
};

} // namespace dovra
