// Option page "Lua": the ten script slots of the LuaScripts setting in a list
// (shortcut, script, arguments, whether the script dialog comes first), edited
// one slot at a time with the registration dialog.
#pragma once
#include "classlib/dialog.h"
#include "classlib/property_page.h"
#include "mfc/list_control/edit_list_ctrl.h"

#include <functional>
#include <string>

namespace dovra {

// "Luaスクリプトの登録": one slot's script, arguments and dialog flag.
class CDovraWndLuaReg : public CDialog {
public:
    explicit CDovraWndLuaReg(CWnd* parent = nullptr);

    CString m_script;
    CString m_argument;
    int m_dialog = FALSE; // the script dialog before each run
    std::string m_dir_lua; // where browsing starts without a script

    // The file picker and the refusal message (tests answer them instead of a user).
    std::function<bool(std::string& path)> m_ask_path;
    std::function<void()> m_refused;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    void OnOK() override;
    void OnBrowse();
    DECLARE_MESSAGE_MAP()
};

class CDovraWndCfgPageLua : public CPropertyPage {
public:
    CDovraWndCfgPageLua();

    std::string m_text;    // the LuaScripts setting
    std::string m_dir_lua; // DirLua, for browsing

    // Opens the registration dialog on a slot; true after OK.
    std::function<bool(CDovraWndLuaReg& dialog)> m_run_dialog;

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnRegister();

    tarno::mfc::list_control::CEditListCtrl m_list;

    DECLARE_MESSAGE_MAP()
};

} // namespace dovra
