// The patch dialog: a hex view editor holding a copy of the selected bytes of a
// mapped file, above a warning that OK writes straight into the file.
#pragma once
#include "classlib/dialog.h"
#include "mfc/dovra_wnd/dovra_wnd.h"

#include <vector>

namespace dovra {

class CDlgDovraPatch : public CDialog {
public:
    explicit CDlgDovraPatch(CWnd* parent = nullptr);

    // Loads the editor before the dialog runs: a buffer of exactly the bytes'
    // size (so it is full and refuses inserts), the view's character mode, address
    // digits, font and grouping, addresses shown from first.
    void Prepare(const unsigned char* bytes, unsigned length, unsigned first,
                 const tarno::mfc::dovra_wnd::CDovraWnd& view);
    // The editor's bytes (after OK).
    std::vector<unsigned char> Bytes() const;

    tarno::mfc::dovra_wnd::CDovraWnd m_editor;

    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* message) override;
};

} // namespace dovra
