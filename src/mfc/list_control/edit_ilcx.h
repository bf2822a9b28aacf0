// CEditILCx: the edit box laid over a cell while it is edited in place. It wants
// every key (a dialog must not take Enter, Escape or Tab away from it) and hands
// Enter and Escape to its parent, which ends the edit.
#pragma once
#include "classlib/edit.h"

namespace tarno {
namespace mfc {
namespace list_control {

class CEditILCx : public CEdit {
public:
    // A visible bordered child over rect, scrolling sideways as the text grows.
    bool CreateOver(CWnd* parent, const RECT& rect, UINT id);

protected:
    UINT OnGetDlgCode();
    void OnKeyDown(UINT key, UINT repeat, UINT flags);
    void OnChar(UINT ch, UINT repeat, UINT flags);

    DECLARE_MESSAGE_MAP()
};

} // namespace list_control
} // namespace mfc
} // namespace tarno
