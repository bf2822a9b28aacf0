// What the list dialogs with rows files share (the marks dialog, the palette row
// dialog): deleting the selected rows, and the file dialog of a rows file.
#pragma once
#include "app/file_prompt.h"
#include "mfc/list_control/list_ctrl_ex.h"

#include <functional>
#include <string>

class CWnd;

namespace dovra {

// Deletes every selected row of the list.
void delete_selected_rows(tarno::mfc::list_control::CListCtrlEx& list);
// The save file dialog (read-only box hidden, overwrite prompt) or the open file
// dialog, without a filter; false when cancelled.
bool ask_rows_file(CWnd* owner, bool save, std::string& path);

// Asks for a rows file to write (save true) or read; false when cancelled.
typedef std::function<bool(bool save, std::string& path)> rows_file_question;
// Save...: with rows, asks for a file and writes them as CSV; a failed write is shown.
void save_rows_file(const tarno::mfc::list_control::table_rows& rows, const rows_file_question& ask,
                    file_prompt& prompt);
// Open...: asks for a file and reads its CSV rows; a failed read is shown. False when
// nothing was read.
bool open_rows_file(const rows_file_question& ask, file_prompt& prompt, tarno::mfc::list_control::table_rows& rows);

} // namespace dovra
