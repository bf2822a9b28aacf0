// The command console's loop: reads lines from standard input on the console
// thread, keeps the history and dispatches each line through a command table.
#pragma once
#include "script/console_commands.h"
#include "thread/easy_thread.h"

namespace tarno {
namespace script {

constexpr const char* console_prompt = "> ";

// -1 without a thread, else 0 when the thread is asked to stop.
int console_loop(thread::easy_thread* thread, const console_command* table);
// Thread function: the user pointer is the command table.
int console_thread_proc(thread::easy_thread::argument* arg);

} // namespace script
} // namespace tarno
