/*
 * Binds the New dialog's capacity radio group to m_size_index, giving 0, 1 or 2.
 */
#include "app/dlg_file_new_option.h"

#include "app/app_resource.h"

namespace dovra {

CDlgFileNewOption::CDlgFileNewOption(CWnd* parent) : CDialog(IDD_FILE_NEW_OPTION, parent) {}

void CDlgFileNewOption::DoDataExchange(CDataExchange* dx)
{
    DDX_Radio(dx, IDC_NEW_SIZE_1M, m_size_index);
}

} // namespace dovra
