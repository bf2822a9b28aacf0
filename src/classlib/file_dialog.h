// CFileDialog: the system open and save dialogs. The filter is written as
// "Name|pattern|Name|pattern||". m_ofn carries the filter index, the
// read-only flag (OFN_READONLY in Flags) and the initial folder in and out.
#pragma once
#include <windows.h>
#include <commdlg.h>
#include <string>

#include "classlib/string.h"

class CWnd;

class CFileDialog {
public:
    CFileDialog(BOOL open, const char* default_extension = nullptr, const char* file_name = nullptr,
                DWORD flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, const char* filter = nullptr,
                CWnd* parent = nullptr);
    CFileDialog(const CFileDialog&) = delete;
    CFileDialog& operator=(const CFileDialog&) = delete;

    // IDOK or IDCANCEL.
    INT_PTR DoModal();
    CString GetPathName() const { return CString(file_); }
    CString GetFileName() const;
    CString GetFileExt() const;
    BOOL GetReadOnlyPref() const { return (m_ofn.Flags & OFN_READONLY) != 0; }

    // "A|*.a|B|*.b||" as the system wants it: zero-separated, two zeros at the end.
    static std::string system_filter(const char* filter);

    OPENFILENAMEA m_ofn = {};

private:
    BOOL open_;
    std::string filter_;
    std::string extension_;
    char file_[MAX_PATH] = {};
};
