#include "image_loads.h"

#include "program_window.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace testing_support {

namespace {

// The message texts the load shows (Shift_JIS).
const char ask_read_only[] = "\x93\xC7\x82\xDD\x8D\x9E\x82\xDD\x90\xEA\x97\x70\x82\xC5\x8A\x4A\x82\xAB\x82\xDC\x82"
                             "\xB7\x82\xA9\x81\x48"; // 読み込み専用で開きますか？
const char ask_mark[] = "\x93\xC7\x82\xDD\x8D\x9E\x82\xDD\x94\xCD\x88\xCD\x82\xF0\x83\x7D\x81\x5B\x83\x4E\x82\xB5\x82"
                        "\xDC\x82\xB7\x82\xA9\x3F"; // 読み込み範囲をマークしますか?
const char address_over[] = "\x83\x41\x83\x68\x83\x8C\x83\x58\x83\x49\x81\x5B\x83\x6F\x81\x5B\x82\xF0\x8C\x9F\x8F"
                            "\x6F\x82\xB5\x82\xDC\x82\xB5\x82\xBD"; // アドレスオーバーを検出しました

typedef std::vector<std::pair<unsigned, std::string>> image_ranges; // address, bytes

// An S-record file (S2 records of up to 32 bytes) of the ranges.
std::string srecord_image(const image_ranges& ranges)
{
    std::string text;
    char line[96];
    for (const auto& range : ranges) {
        for (size_t at = 0; at < range.second.size(); at += 32) {
            const size_t n = std::min<size_t>(32, range.second.size() - at);
            const unsigned address = range.first + static_cast<unsigned>(at);
            unsigned sum = static_cast<unsigned>(n) + 4 + (address >> 16 & 0xFF) + (address >> 8 & 0xFF) + (address & 0xFF);
            int length = std::snprintf(line, sizeof line, "S2%02X%06X", static_cast<unsigned>(n) + 4, address);
            for (size_t i = 0; i < n; ++i) {
                const unsigned char byte = static_cast<unsigned char>(range.second[at + i]);
                sum += byte;
                length += std::snprintf(line + length, sizeof line - length, "%02X", byte);
            }
            std::snprintf(line + length, sizeof line - length, "%02X\r\n", ~sum & 0xFF);
            text += line;
        }
    }
    return text + "S9030000FC\r\n";
}

std::string counting(size_t n)
{
    std::string bytes(n, '\0');
    for (size_t i = 0; i < n; ++i)
        bytes[i] = static_cast<char>(i * 7 + 1);
    return bytes;
}

unsigned byte_of(const std::string& bytes, size_t at)
{
    return static_cast<unsigned char>(bytes[at]);
}

// What a script of the program sees: the data's size, the cursor and the bytes at
// three places. ~0u where nothing came.
struct view_state {
    unsigned size = ~0u, cursor = ~0u, at_0 = ~0u, at_2000 = ~0u, at_17ffff = ~0u;
};

// A program whose every script slot reports its view_state.
class reporting_program {
public:
    reporting_program(const slot_program& p, const temp_dir& dir)
        : p_(p), ini_(dir.file("settings.ini")), answer_(dir.file("state.txt"))
    {
        const std::string script = dir.file("state.lua");
        // Written under another name and renamed, so that the file is whole once it is there.
        write_file(script, "local f = assert(io.open([[" + answer_ + ".tmp]], 'w'))\n"
                           "f:write(string.format('%x %x %x %x %x\\n', dovra.size(), dovra.get_cur(), "
                           "dovra.get(0), dovra.get(0x2000), dovra.get(0x17FFFF)))\n"
                           "f:close()\n"
                           "assert(os.rename([[" + answer_ + ".tmp]], [[" + answer_ + "]]))\n");
        write_file(ini_, std::string("[dovra\\Option]\r\n") + p.ini_options + "LuaScripts=" + ten_slots(script) +
                             "\r\n");
    }

    // Starts the program on the file; the frame, or null.
    HWND start(const std::string& file, PROCESS_INFORMATION& process) const
    {
        return start_program_frame(p_.program, " -ini \"" + ini_ + "\" \"" + file + "\"", process);
    }

    // The state the slot's script reports, run after everything posted to the frame before.
    view_state state(HWND frame) const
    {
        DeleteFileA(answer_.c_str());
        PostMessageA(frame, WM_COMMAND, p_.slot, 0);
        view_state s;
        std::string text;
        if (wait_condition([&] { return !(text = read_file(answer_)).empty(); }))
            std::sscanf(text.c_str(), "%x %x %x %x %x", &s.size, &s.cursor, &s.at_0, &s.at_2000, &s.at_17ffff);
        else
            ADD_FAILURE() << "the script did not report";
        return s;
    }

private:
    slot_program p_;
    std::string ini_, answer_;
};

// Ends the program when a failed check left it running (a box may still wait).
struct ended_at_exit {
    PROCESS_INFORMATION& process;
    ~ended_at_exit()
    {
        if (!process.hProcess)
            return;
        TerminateProcess(process.hProcess, 1);
        WaitForSingleObject(process.hProcess, wait_limit_ms);
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    }
};

// Answers the next box the program shows, which must say `text`.
bool answer(const PROCESS_INFORMATION& process, const char* text, int button)
{
    HWND box = wait_dialog(process.dwProcessId);
    EXPECT_NE(box, nullptr) << "no box came";
    if (!box)
        return false;
    const std::string shown = text_of(box, 0xFFFF);
    EXPECT_EQ(shown, text);
    if (shown != text)
        return false;
    press_in(box, button);
    return wait_closed(box);
}

// Waits until the frame's title names the file.
bool wait_title_names(HWND frame, const std::string& file)
{
    return wait_condition([&] {
        char title[MAX_PATH + 32] = {};
        GetWindowTextA(frame, title, sizeof title);
        return std::string(title).find(file) != std::string::npos;
    });
}

} // namespace

void expect_guessed_images_load_whole(const slot_program& p)
{
    temp_dir dir;
    const reporting_program program(p, dir);
    const std::string big = dir.file("big.mot"), spread = dir.file("spread.mot"), late = dir.file("late.mot");
    const std::string big_bytes = counting(0x180000);
    write_file(big, srecord_image({{0, big_bytes}}));
    write_file(spread, srecord_image({{0, std::string(0x100, '\x11')}, {0x200000, std::string(0x10, '\x22')}}));
    // Its first record after 1,200 bytes of blank lines.
    std::string blank_lines;
    for (int i = 0; i < 600; ++i)
        blank_lines += "\r\n";
    write_file(late, blank_lines + srecord_image({{0, std::string(0x40, '\x13')}}));
    struct {
        const char* name;
        const std::string& file;
        int mark;
        bool left_out; // a record lies beyond the buffer
        unsigned size, at_0;
    } cases[] = {
        {"1.5 MiB of data, marked", big, IDYES, false, 0x180000, byte_of(big_bytes, 0)},
        {"1.5 MiB of data, highlighted", big, IDNO, false, 0x180000, byte_of(big_bytes, 0)},
        {"a record beyond the buffer", spread, IDNO, true, 0x100, 0x11},
        {"records after many blank lines", late, IDNO, false, 0x40, 0x13},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(p.program) + ": " + c.name);
        PROCESS_INFORMATION process = {};
        ended_at_exit guard{process};
        HWND frame = program.start(c.file, process);
        ASSERT_NE(frame, nullptr);
        ASSERT_TRUE(answer(process, ask_read_only, IDNO));
        if (c.left_out) {
            ASSERT_TRUE(answer(process, address_over, IDOK));
        }
        ASSERT_TRUE(answer(process, ask_mark, c.mark));
        ASSERT_TRUE(wait_title_names(frame, c.file));
        const view_state s = program.state(frame);
        EXPECT_EQ(s.size, c.size);
        EXPECT_EQ(s.at_0, c.at_0);
        if (c.file == big) {
            EXPECT_EQ(s.at_17ffff, byte_of(big_bytes, 0x17FFFF));
        }
        EXPECT_EQ(find_window(process.dwProcessId, "#32770", true), nullptr) << "a box is still open";
        close_program(frame, process);
        process = PROCESS_INFORMATION{};
    }
}

void expect_an_image_from_zero_keeps_the_cursor_there(const slot_program& p)
{
    temp_dir dir;
    const reporting_program program(p, dir);
    const std::string file = dir.file("vectors.mot");
    write_file(file, srecord_image({{0, std::string(0x100, '\x11')}, {0x2000, std::string(0x100, '\x22')}}));
    for (int mark : {IDYES, IDNO}) {
        SCOPED_TRACE(std::string(p.program) + (mark == IDYES ? ", marked" : ", highlighted"));
        PROCESS_INFORMATION process = {};
        ended_at_exit guard{process};
        HWND frame = program.start(file, process);
        ASSERT_NE(frame, nullptr);
        ASSERT_TRUE(answer(process, ask_read_only, IDNO));
        ASSERT_TRUE(answer(process, ask_mark, mark));
        ASSERT_TRUE(wait_title_names(frame, file));
        EXPECT_EQ(program.state(frame).cursor, 0u);
        // Typed right after the load: over the first byte of the first range.
        type_into(view_in(frame), "77");
        const view_state s = program.state(frame);
        EXPECT_EQ(s.cursor, 1u);
        EXPECT_EQ(s.at_0, 0x77u);
        EXPECT_EQ(s.at_2000, 0x22u);
        EXPECT_EQ(s.size, 0x2100u);
        // The view shows the start (read last: reading selects the rows shown).
        EXPECT_EQ(top_row_address(frame), 0u);
        EXPECT_EQ(find_window(process.dwProcessId, "#32770", true), nullptr) << "a box is open";
        close_program_discarding(frame, process);
        process = PROCESS_INFORMATION{};
    }
}

} // namespace testing_support
