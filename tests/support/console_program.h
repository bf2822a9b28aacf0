// The script console of a real program under scripts that flood it, write from
// finalizers no stop reaches, or read standard input without end.
#pragma once
#include <windows.h>

namespace testing_support {

// How a program shows its console and runs its script slots.
struct console_program {
    const char* program;     // beside the test program
    const char* ini_options; // [dovra\Option] lines besides the slots
    UINT show_console;       // a frame command that shows the console, or 0
    const UINT* slots;       // the frame commands of slots 0 to 8 (Ctrl+0 to Ctrl+8)
};

// Runs the program with slot scripts and checks that its window keeps answering
// and its console shows what it should: a 384 KiB print-and-end run 40 times
// from a slot and 3 times with the lua command; lines printed before a library
// call that never ends show during it and stay when the run is abandoned; Stop
// of a run whose finalizer writes without end and of a flooding script; 60
// Stops at varied moments of a run writing 64 KiB pieces, none abandoned;
// abandoned finalizers looping over print, io.write, io.stderr:write and io.read
// write nothing more after "abandoned" and take none of the typed input.
void expect_console_outlives_its_scripts(const console_program& p);

} // namespace testing_support
