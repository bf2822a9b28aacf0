// The New dialog: which of the three buffer capacities the new buffer gets.
#pragma once
#include "classlib/dialog.h"

namespace dovra {

class CDlgFileNewOption : public CDialog {
public:
    explicit CDlgFileNewOption(CWnd* parent = nullptr);
    int m_size_index = 0; // 0: 1 MiB, 1: 16 MiB, 2: 256 MiB

protected:
    void DoDataExchange(CDataExchange* dx) override;
};

} // namespace dovra
