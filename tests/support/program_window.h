// Test programs that start one of the real programs and wait for its windows.
#pragma once
#include <windows.h>

#include <string>

namespace testing_support {

// The first top-level window of the class that belongs to the process (visible
// only, when asked), waited for up to 10 s; null when none came.
HWND wait_window(DWORD process, const char* class_name, bool visible);

// Starts `program` (a file beside the test program) with the arguments and waits
// for its main frame ("dovra#MainFrame"); null when it did not start or show one.
HWND start_program_frame(const char* program, const std::string& arguments, PROCESS_INFORMATION& process);

} // namespace testing_support
