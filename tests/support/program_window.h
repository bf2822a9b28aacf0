// Test programs that start one of the real programs and wait for its windows.
#pragma once
#include <windows.h>

#include <string>

namespace testing_support {

// The first top-level window of the class that belongs to the process (visible
// only, when asked); null when there is none now.
HWND find_window(DWORD process, const char* class_name, bool visible);
// The same, waited for up to 10 s; null when none came.
HWND wait_window(DWORD process, const char* class_name, bool visible);

// Starts `program` (a file beside the test program) with the arguments and waits
// for its main frame ("dovra#MainFrame"); null when it did not start or show one.
HWND start_program_frame(const char* program, const std::string& arguments, PROCESS_INFORMATION& process);

// Starts `program` on a file and waits until the file is open (the title names it).
HWND start_program_on(const char* program, const std::string& arguments, const std::string& file,
                      PROCESS_INFORMATION& process);

// The hex view anywhere inside the frame (dovra keeps it in a splitter), or null.
HWND view_in(HWND frame);

// Closes the program through its frame and waits for the process to end.
void close_program(HWND frame, PROCESS_INFORMATION& process);

// The program's dialog (or message box) once it shows, else null after 10 s.
HWND wait_dialog(DWORD process);
// Waits until the dialog is gone; false when it stays.
bool wait_closed(HWND dialog);
std::string text_of(HWND dialog, int id);
// What a terminal window item shows, as the user copies it: its Select All and
// Copy commands, then the clipboard (emptied first, so no copy reads "").
std::string terminal_text(HWND dialog, int id);
void press_in(HWND dialog, int id);

// Runs compare in the program of that frame and answers the message box it shows.
std::string compare_message(HWND frame, const PROCESS_INFORMATION& process);
// The message compare shows for that many differing runs and bytes.
std::string compare_figures(int runs, int bytes);

// The address of the top row the program's view shows, read as a user would: the
// visible frame selected and copied with its addresses (the cursor stays). Commands
// posted, so that they come after everything posted to the view before. ~0u when
// nothing came.
unsigned top_row_address(HWND frame);
// A key pressed in the program's view (posted: through its message loop).
void press_key_in_view(HWND frame, UINT key);

// Starts two programs (dovra.exe or dovra2.exe) on files that differ in one byte,
// compares them from the first, and checks that each then follows the other's
// scrolling until Escape in the first unlinks them.
void expect_compared_programs_scroll_together(const char* first, const char* second);

} // namespace testing_support
