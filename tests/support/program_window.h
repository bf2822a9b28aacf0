// Test programs that start one of the real programs and wait for its windows.
#pragma once
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

namespace testing_support {

// The first top-level window of the class that belongs to the process (visible
// only, when asked); null when there is none now.
HWND find_window(DWORD process, const char* class_name, bool visible);
// The same, waited for up to wait_limit_ms; null when none came.
HWND wait_window(DWORD process, const char* class_name, bool visible);

// Starts `program` (a file beside the test program) with the arguments and waits
// for its main frame ("dovra#MainFrame"); null when it did not start or show one.
HWND start_program_frame(const char* program, const std::string& arguments, PROCESS_INFORMATION& process);

// Starts `program` on a file and waits until the file is open (the title names it).
HWND start_program_on(const char* program, const std::string& arguments, const std::string& file,
                      PROCESS_INFORMATION& process);

// The hex view anywhere inside the frame (dovra keeps it in a splitter), or null.
HWND view_in(HWND frame);
// The same, answering No to the question whether to open the file read-only.
HWND start_program_editing(const char* program, const std::string& arguments, const std::string& file,
                           PROCESS_INFORMATION& process);

// The same on a new file of 1 KiB of letters (A to Z over and over) at `file`.
HWND start_program_on_letters(const char* program, const std::string& arguments, const std::string& file,
                              PROCESS_INFORMATION& process);
// A LuaScripts setting of ten script slots that all run the script.
std::string ten_slots(const std::string& script);

// Posts Save to the program's frame (after whatever was posted to it before) and
// answers what the file holds once the save has replaced it, or "" when it was
// not replaced within `limit_ms` (by default the tests' wait limit, 30 s). The
// file is not opened before that: a save replaces the file, which Wine, like
// Windows, refuses while anyone has it open (the save then fails). Once replaced,
// it is read sharing deletion: the save's move holds the file a moment longer.
std::string saved_through(HWND frame, const std::string& file, unsigned long limit_ms = 30000);

// When the file was last written (zero when it is not there), known without opening it.
ULONGLONG last_written(const std::string& file);

// Closes the program through its frame and waits for the process to end.
void close_program(HWND frame, PROCESS_INFORMATION& process);
// The same for a program whose data was changed: its question whether to save
// first is answered No.
// Answers the program's exit code, or STILL_ACTIVE when it did not end.
DWORD close_program_discarding(HWND frame, PROCESS_INFORMATION& process);

// The program's dialog (or message box) once it shows, else null after wait_limit_ms.
HWND wait_dialog(DWORD process);
// Waits until the dialog is gone; false when it stays.
bool wait_closed(HWND dialog);
std::string text_of(HWND dialog, int id);
// What a terminal window item shows, as the user copies it: its Select All and
// Copy commands, then the clipboard (emptied first, so no copy reads "").
std::string terminal_text(HWND dialog, int id);
// The same for a terminal window itself.
std::string terminal_text(HWND terminal);
// The same once everything posted to the terminal's thread before (keys, commands
// to its frame) was handled: its Select All and Copy commands are posted after it.
// Empty when no copy came within wait_limit_ms.
std::string terminal_text_after_posted(HWND terminal);
// Waits up to wait_limit_ms until the console shows its prompt on its last line (no command
// is running); false when it does not.
bool wait_console_prompt(HWND console);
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
// Starts two programs (dovra.exe or dovra2.exe) `rounds` times on one new ini file
// and closes both at the same moment: the file must then hold every key that either
// writes alone, with the value one of them writes (the window placement, which each
// frame writes from where it stood, only present).
void expect_settings_survive_closing_together(const char* first, const char* second, int rounds);

// Saves of the marked ranges through the real program (dovra.exe or dovra2.exe),
// as a user makes them: a mark put at the append position still writes the loaded
// bytes; closing after a save of the marks alone asks again and saves the whole
// data; a close from another program while the save asks is refused, and the
// program ends well afterwards, leaving no temporary file.
void expect_marked_saves_keep_every_edit(const char* program);
// A close from another program while the program asks its load questions (read-only?,
// mark the loaded ranges?) is refused: the load goes on as answered, and the program
// ends well at the next close.
void expect_close_waits_for_load_questions(const char* program);
// The first window of the class inside the frame, or null.
HWND child_of_class(HWND frame, const char* class_name);
// Starts `program` on a file of letters with the settings `ini_lines` (`show_console`,
// when not 0, is the frame command that shows its console): the console shows the
// load's message above its first prompt. Then types commands into
// its console in one go, each key posted, before the first command's output came
// (console commands and script runs, in both orders, with a key erased): each line
// shows whole after the prompt that takes it, with its output below it. Typed or
// pasted, each line shows once, when it is read: a line a script reads shows as
// the read takes it (typed while the read waits, as it is typed), lines after it
// after the console's prompts that take them.
void expect_typed_ahead_commands_show_whole(const char* program, const std::string& ini_lines,
                                            unsigned show_console);

// What the window's client area shows on the screen now, as another process sees
// it (0x00RRGGBB, row by row). A caret in the window is left out (its pixels read
// 0), since it blinks. Empty when the window is not on the screen.
std::vector<DWORD> screen_pixels(HWND window);
// Waits up to wait_limit_ms until the window's screen pixels differ from `before`.
bool wait_screen_change(HWND window, const std::vector<DWORD>& before);
// Waits until the window shows the same pixels for a second (painted and idle),
// up to wait_limit_ms, and answers them.
std::vector<DWORD> settled_pixels(HWND window);
// Has the window (another process's too) paint its whole client afresh and
// answers what it then shows.
std::vector<DWORD> repainted_pixels(HWND window);
// Readies a program's frame for screen captures while other test programs run on
// the same display: keeps it above their windows, and moves its keyboard focus to
// `focus` with a click, so that the hex view's caret and focus colours do not come
// and go with the activation changes those programs cause.
void hold_still_for_capture(HWND frame, HWND focus);
// Does `act` to a running program (something that makes a script edit its data)
// and checks that the hex view's screen shows the edit once the program is idle
// again, with nothing else repainting the view: its pixels change, and they are
// the ones a full repaint then gives.
void expect_view_follows(HWND view, const std::function<void()>& act, const std::string& what);
// Types the text into a window of another process, one WM_CHAR each.
void type_into(HWND window, const std::string& text);
// Puts the text on the clipboard and pastes it into a terminal window with its
// Paste command, sent: the window has taken the text when this returns.
void paste_into(HWND terminal, const std::string& text);

} // namespace testing_support
