// Helpers shared by the test programs.
#pragma once
#include <functional>
#include <string>
#include <vector>

struct HWND__;

namespace testing_support {

// A fresh folder under the system temporary folder, removed with its files when
// the object goes away.
class temp_dir {
public:
    temp_dir();
    ~temp_dir();
    temp_dir(const temp_dir&) = delete;
    temp_dir& operator=(const temp_dir&) = delete;

    const std::string& path() const { return path_; }
    // Full path of a file inside the folder.
    std::string file(const std::string& name) const;
    // The name of a temporary file (*.tmp) in the folder, such as a failed save
    // would leave; empty when there is none.
    std::string temporary_file() const;

private:
    std::string path_;
};

void write_file(const std::string& path, const std::string& bytes);
std::string read_file(const std::string& path);

// Folder of the running test program (helper programs are built beside it).
std::string program_folder();

// How long a test waits for something that is to come (a program's window, its
// end, a line of output): long enough for a machine busy with other builds and
// tests, since a test that passes never waits it out.
const unsigned long wait_limit_ms = 30000;
// Asks `condition` every `poll_ms` until it holds or `limit_ms` have gone by (the
// time, not a count of polls, so slow polls do not stretch it); answers the last
// answer.
bool wait_condition(const std::function<bool()>& condition, unsigned long limit_ms = wait_limit_ms,
                    unsigned long poll_ms = 50);

// Runs posted and sent messages of this thread until none are left.
void pump_messages();

// Posts a key-down and a key-up message for each virtual-key code to the window,
// as the keyboard would; the message loop that runs next translates them into
// characters and hands them through its pre-translation.
void post_keys(HWND__* window, const std::string& virtual_keys);

// The clipboard's CF_TEXT, empty when there is none or the clipboard is busy.
std::string clipboard_text(HWND__* owner = nullptr);
// The same, waiting up to wait_limit_ms while another window holds the clipboard
// open (the system's clipboard manager opens it for a moment after every change);
// false when it stayed busy.
bool clipboard_text_once_free(std::string& text, HWND__* owner = nullptr);

// The process's private memory in bytes (its commit charge; under Wine its anonymous
// resident memory, which also holds what Wine's own host-side code allocates).
long long private_memory();

} // namespace testing_support
