// The script dialog: a script path (typed, browsed or dropped) and its arguments.
// The caller fills m_request's path and argument string and reads them after OK.
#pragma once
#include "classlib/dialog.h"
#include "script/script_request.h"

namespace tarno {
namespace mfc {
namespace lua_sub_control {

class CDlgLuaSelect : public CDialog {
public:
    explicit CDlgLuaSelect(CWnd* parent = nullptr);

    script::script_request m_request;

    // The file picker (tests answer it instead of a user); false when cancelled.
    virtual bool AskScript(std::string& path);

protected:
    void DoDataExchange(CDataExchange* dx) override;
    void OnBrowse();
    void OnDropFiles(HDROP drop);

    DECLARE_MESSAGE_MAP()
};

} // namespace lua_sub_control
} // namespace mfc
} // namespace tarno
