// Starting a new process of this program (a further file, New in a new window,
// dropped files). The processes are independent once started.
#pragma once
#include <string>

namespace dovra {

// The program's own file with the argument text, in this process's current folder
// and environment. False when the process could not be created; the caller tells
// the user (string IDS_START_INSTANCE_FAILED).
bool StartNewInstance(const std::string& arguments);

// The same for a given program file.
bool start_program(const std::string& program, const std::string& arguments);

} // namespace dovra
