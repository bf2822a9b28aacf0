/*
 * Wraps the system open and save dialogs. The constructor fills m_ofn's fixed fields and keeps the
 * filter, default extension and file name in members. DoModal points m_ofn at those members just
 * before the call, and afterwards the file buffer holds the chosen path, from which the name and
 * extension getters cut their parts.
 */
#include "classlib/file_dialog.h"

#include "classlib/wnd.h"

CFileDialog::CFileDialog(BOOL open, const char* default_extension, const char* file_name, DWORD flags,
                         const char* filter, CWnd* parent)
    : open_(open), filter_(system_filter(filter)), extension_(default_extension ? default_extension : "")
{
    if (file_name)
        lstrcpynA(file_, file_name, sizeof file_);
    m_ofn.lStructSize = sizeof m_ofn;
    m_ofn.hwndOwner = parent ? parent->m_hWnd : nullptr;
    m_ofn.Flags = flags | OFN_EXPLORER;
    m_ofn.nFilterIndex = 1;
}

std::string CFileDialog::system_filter(const char* filter)
{
    std::string out;
    if (!filter || !*filter)
        return out;
    for (const char* p = filter; *p; ++p) {
        // A lead byte and its trail byte are copied together, so a trail byte equal to '|' is
        // never turned into a separator.
        if (IsDBCSLeadByte(static_cast<BYTE>(*p)) && p[1]) {
            out += *p++;
            out += *p;
        } else {
            out += *p == '|' ? '\0' : *p;
        }
    }
    // Exactly two zeros end the list, whether or not the text ended in "||".
    while (!out.empty() && out.back() == '\0')
        out.pop_back();
    // Example: "A|*.a||" becomes A, 0, *.a, 0, 0 after the loop, is trimmed to A, 0, *.a, and then
    // gets its two zeros back.
    out.append(2, '\0');
    return out;
}

INT_PTR CFileDialog::DoModal()
{
    m_ofn.lpstrFilter = filter_.empty() ? nullptr : filter_.c_str();
    m_ofn.lpstrFile = file_;
    m_ofn.nMaxFile = sizeof file_;
    m_ofn.lpstrDefExt = extension_.empty() ? nullptr : extension_.c_str();
    BOOL ok = open_ ? GetOpenFileNameA(&m_ofn) : GetSaveFileNameA(&m_ofn);
    return ok ? IDOK : IDCANCEL;
}

CString CFileDialog::GetFileName() const
{
    CString path(file_);
    int slash = path.ReverseFind('\\');
    // With no backslash the whole path is the name; "C:\dir\b.txt" gives "b.txt".
    return slash < 0 ? path : path.Mid(slash + 1);
}

CString CFileDialog::GetFileExt() const
{
    CString name = GetFileName();
    int dot = name.ReverseFind('.');
    // Only the name's last dot counts, so "a.tar.gz" gives "gz" and a dot in a folder name is
    // ignored.
    return dot < 0 ? CString() : name.Mid(dot + 1);
}
