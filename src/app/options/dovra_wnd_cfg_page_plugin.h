// Option page "プラグイン": the plugin DLLs of the Plugin setting in a check list
// (checked = enabled), with Add, Remove and a double-click that replaces an entry.
// The page edits the setting's text; the sheet stores it.
#pragma once
#include "classlib/check_list_box.h"
#include "classlib/property_page.h"

#include <functional>
#include <string>

namespace dovra {

class CDovraWndCfgPagePlugin : public CPropertyPage {
public:
    CDovraWndCfgPagePlugin();

    std::string m_text;       // the Plugin setting
    std::string m_dir_plugin; // where the file dialog starts

    // The file dialog: the initial file name in, the chosen path out; false on cancel.
    std::function<bool(std::string& path)> m_ask_path;
    // Shows "Invalid plugin dll.".
    std::function<void()> m_invalid;

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnAdd();
    void OnRemove();
    void OnDoubleClick();

    CCheckListBox m_list;

    DECLARE_MESSAGE_MAP()

private:
    // Asks for a DLL and checks it; answers its path, or empty.
    std::string AskValidPlugin(const std::string& initial);
    void FitExtent(int margin);
};

} // namespace dovra
