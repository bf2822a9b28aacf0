// The text input of wui.input: one line of text with a file and a folder picker.
#pragma once
#include "classlib/dialog.h"

#include <string>

namespace tarno {
namespace mfc {
namespace lua_sub_control {

class CDlgLuaInput : public CDialog {
public:
    explicit CDlgLuaInput(CWnd* parent = nullptr);

    std::string m_text;
    std::string m_caption; // replaces the title "入力" when not empty

    // The pickers (tests answer them instead of a user); false when cancelled.
    virtual bool AskFile(std::string& path);
    virtual bool AskFolder(std::string& folder);

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void OnChooseFile();
    void OnChooseFolder();

    DECLARE_MESSAGE_MAP()
};

} // namespace lua_sub_control
} // namespace mfc
} // namespace tarno
