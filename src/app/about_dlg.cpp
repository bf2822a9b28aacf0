/*
 * Fills the about box: VersionLine builds the version text from the running program's version
 * resource, OnInitDialog falls back to the title string when that text is empty and adds a second
 * line from the string table, and DoDataExchange moves that text and the file summary set by the
 * opener into their two controls.
 */
#include "app/about_dlg.h"

#include "app/app_resource.h"
#include "classlib/resource.h"

#include <cstdio>
#include <vector>

CAboutDlg::CAboutDlg(CWnd* parent) : CDialog(IDD_ABOUTBOX, parent) {}

std::string CAboutDlg::VersionLine(const char* program_path)
{
    DWORD ignored = 0;
    // A size of zero means no version resource can be read; the empty result makes OnInitDialog
    // show the title string alone.
    DWORD size = GetFileVersionInfoSizeA(program_path, &ignored);
    if (size == 0)
        return std::string();
    std::vector<char> block(size);
    if (!GetFileVersionInfoA(program_path, 0, size, block.data()))
        return std::string();
    VS_FIXEDFILEINFO* info = nullptr;
    UINT length = 0;
    if (!VerQueryValueA(block.data(), "\\", reinterpret_cast<void**>(&info), &length) || !info ||
        length < sizeof(VS_FIXEDFILEINFO))
        return std::string();
    // The program's name is its frame's title string: "dovra2" or "dovra".
    std::string name;
    load_resource_string(IDR_MAINFRAME, name);
    char line[96];
    // Only the low words of the two version fields are printed, the second padded to two digits:
    // low words 2 and 5 give "205".
    std::snprintf(line, sizeof line, "%s version %d%02d", name.c_str(), LOWORD(info->dwFileVersionMS),
                  LOWORD(info->dwFileVersionLS));
    return line;
}

BOOL CAboutDlg::OnInitDialog()
{
    char program[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, program, MAX_PATH);
    std::string line = VersionLine(program);
    if (line.empty())
        load_resource_string(IDR_MAINFRAME, line);
    std::string second;
    load_resource_string(IDS_ABOUT_SECOND_LINE, second);
    m_version = (line + "\r\n" + second).c_str();
    return CDialog::OnInitDialog();
}

void CAboutDlg::DoDataExchange(CDataExchange* dx)
{
    DDX_Text(dx, IDC_ABOUT_VERSION, m_version);
    DDX_Text(dx, IDC_ABOUT_FILE, m_file);
}
