// The sort dialog ("並び変更"): a unit size, the order in which each unit's bytes
// are taken, and the range lines (the selection and the part covered by whole
// units).
#pragma once
#include "classlib/dialog.h"

#include <vector>

namespace dovra {

class CDlgDovraExchange : public CDialog {
public:
    // start..stop - 1: the selected bytes inside the data (at least two).
    CDlgDovraExchange(unsigned start, unsigned stop, CWnd* parent = nullptr);

    unsigned m_start;
    unsigned m_end;           // inclusive
    unsigned m_corrected_end; // last byte of the last whole unit
    unsigned m_unit = 2;
    int m_unit_index = 0;
    std::vector<unsigned char> m_order; // after OK: entry n = the source position of byte n

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnUnitChanged();
    void OnForward() { FillOrder(false); }
    void OnReverse() { FillOrder(true); }
    void OnUp() { MoveSelected(-1); }
    void OnDown() { MoveSelected(1); }
    void FillOrder(bool reverse);
    void MoveSelected(int step);

    DECLARE_MESSAGE_MAP()
};

} // namespace dovra
