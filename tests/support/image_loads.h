// Images given to a real program on its command line, as a user gives them, and
// what the program then holds, read back through one of its script slots: the
// check shared by the programs' tests.
#pragma once
#include <windows.h>

namespace testing_support {

// How a program runs its script slots.
struct slot_program {
    const char* program;     // beside the test program
    const char* ini_options; // [dovra\Option] lines besides the slots
    UINT slot;               // a frame command that runs a script slot
};

// The command line guesses the format and makes room as File > Open does: an
// S-record of 1.5 MiB of data at 0 (in a default 1 MiB buffer) loads whole, with
// the loaded ranges marked or not, and no message but the two questions. An image
// whose second record lies beyond the buffer (a small file) shows
// "アドレスオーバーを検出しました" before the question to mark, and holds the rest.
// An image whose first record comes after more than a kilobyte of blank lines is
// taken for an image all the same.
void expect_guessed_images_load_whole(const slot_program& p);

// An image of 0x100 bytes at 0 and 0x100 at 0x2000, marked or highlighted: after
// the load the cursor stays at 0, so what the user types first patches the first
// range, not the second.
void expect_an_image_from_zero_keeps_the_cursor_there(const slot_program& p);

} // namespace testing_support
