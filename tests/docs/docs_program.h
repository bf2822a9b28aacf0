// The real dovra2.exe as the documentation checks drive it.
#pragma once
#include <windows.h>

#include <string>

namespace manual {

// Commands the checks send to the frame.
const WPARAM command_file_save = 57603, command_select_all = 57642;

// Starts dovra2.exe with the arguments, answers the first `questions` questions of
// the load with No (read-only? mark the loaded ranges?) and waits for the view.
// Null (with a test failure) when something did not come.
HWND start_editing(const std::string& arguments, int questions, HWND& frame, PROCESS_INFORMATION& process);

// Closes the program through its frame; ends it when it does not go.
void close_or_end(HWND frame, PROCESS_INFORMATION& process);

} // namespace manual
