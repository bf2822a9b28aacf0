/*
 * Gives the rows-file list dialogs their shared steps. Selected rows are removed from the bottom
 * up. The save and open steps take the file question and the prompt as parameters, so they never
 * open a dialog or message box themselves, and they read and write the rows as CSV.
 */
#include "app/list_rows_file.h"

#include "app/app_resource.h"
#include "classlib/file_dialog.h"
#include "misc/string_util.h"

namespace dovra {

void delete_selected_rows(tarno::mfc::list_control::CListCtrlEx& list)
{
    // Deleting from the last row down means each deletion leaves the indexes of the rows still to
    // be checked unchanged.
    for (int i = list.GetItemCount() - 1; i >= 0; --i)
        if (list.GetItemState(i, LVIS_SELECTED) & LVIS_SELECTED)
            list.DeleteItem(i);
}

bool ask_rows_file(CWnd* owner, bool save, std::string& path)
{
    DWORD flags = save ? OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT : OFN_FILEMUSTEXIST;
    CFileDialog dialog(save ? FALSE : TRUE, nullptr, nullptr, flags, nullptr, owner);
    if (dialog.DoModal() != IDOK)
        return false;
    path = static_cast<const char*>(dialog.GetPathName());
    return true;
}

void save_rows_file(const tarno::mfc::list_control::table_rows& rows, const rows_file_question& ask,
                    file_prompt& prompt)
{
    std::string path;
    // With no rows, the file question is never asked and nothing is written.
    if (rows.empty() || !ask(true, path))
        return;
    if (!tarno::misc::csv_write(path.c_str(), rows))
        prompt.show_message(IDS_SAVE_FAILED);
}

bool open_rows_file(const rows_file_question& ask, file_prompt& prompt, tarno::mfc::list_control::table_rows& rows)
{
    std::string path;
    if (!ask(false, path))
        return false;
    if (!tarno::misc::csv_read(path.c_str(), rows)) {
        // The failure is reported here, so callers only need the false to know that nothing was
        // read.
        prompt.show_message(IDS_LOAD_FAILED);
        return false;
    }
    return true;
}

} // namespace dovra
