// Option page "その他": the folders of struct definition files, Lua scripts and
// plugin DLLs, each with a "..." button that opens the folder picker.
#pragma once
#include "classlib/property_page.h"

#include <functional>
#include <string>

namespace dovra {

class CDovraWndCfgPageEtc : public CPropertyPage {
public:
    CDovraWndCfgPageEtc();

    CString m_dir_struct;
    CString m_dir_lua;
    CString m_dir_plugin;

    // The folder picker: owner, initial folder; an empty answer is a cancel.
    std::function<std::string(HWND, const char*)> m_browse;

    void DoDataExchange(CDataExchange* dx) override;
    void OnBrowseStruct() { Browse(m_dir_struct); }
    void OnBrowseLua() { Browse(m_dir_lua); }
    void OnBrowsePlugin() { Browse(m_dir_plugin); }

    DECLARE_MESSAGE_MAP()

private:
    void Browse(CString& field);
};

} // namespace dovra
