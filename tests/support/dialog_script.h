// Drives modal dialogs and message boxes from inside their own loops: each
// queued step runs on a thread timer once a new dialog window of this thread is
// visible, and must close or change it.
#pragma once
#include <windows.h>

#include <deque>
#include <functional>
#include <string>

namespace dialog_script {

using step = std::function<void(HWND dialog)>;

// Queues steps; each runs on the next dialog window that shows.
void queue(step s);
// Steps not run yet (after the command returned), then forgets them.
size_t pending_and_clear();
// The static texts of a message box.
std::string box_text(HWND box);
// The window's own text: a message box's caption.
std::string window_text(HWND window);
// Presses a button of the dialog as the user would.
void press(HWND dialog, int id);
// In the common file dialog (of this or another process): the name typed into its
// name box, then OK.
void choose_file(HWND dialog, const std::string& path);
// The same dialog's type box set to the 1-based filter index, as a user picks it.
void choose_type(HWND dialog, int index);
// The same dialog's read-only check box set or cleared, as a user clicks it.
void check_read_only(HWND dialog, bool checked);

} // namespace dialog_script
