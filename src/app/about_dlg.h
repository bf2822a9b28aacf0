// The about box: the program's version from its version resource, and the
// summary of the open file that its opener puts in.
#pragma once
#include "classlib/dialog.h"

#include <string>

class CAboutDlg : public CDialog {
public:
    explicit CAboutDlg(CWnd* parent = nullptr);

    // "<program> version %d%02d" (the program's name from its title string) from the program file's version, or empty when the
    // version resource cannot be read.
    static std::string VersionLine(const char* program_path);

    CString m_version; // item 1022
    CString m_file;    // item 1030

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
};
