/*
 * Keeps one process-wide list of entered lines with a browse position, and turns input bytes into
 * an edited line. feed passes each byte through a small state machine: ESC [ A and ESC [ B step
 * through the history and replace the buffer, other escape sequences are swallowed, backspace
 * removes the last whole character, and any other byte is appended until LF ends the line.
 * console_history_add resets browsing, so each new line starts from the empty one.
 */
#include "script/console_line.h"

#include "misc/charset.h"

namespace tarno {
namespace script {

namespace {

struct history_state {
    std::vector<std::string> lines; // oldest first
    std::size_t browse = 0;         // 0: the new line; n: the n-th newest
};

history_state& history()
{
    static history_state h;
    return h;
}

} // namespace

void console_history_add(const std::string& line)
{
    history_state& h = history();
    h.browse = 0;
    if (line.find_first_not_of(" \t") == std::string::npos) return;
    h.lines.push_back(line);
    // Past console_history_limit the oldest entry goes first, so the list keeps the 64 newest.
    if (h.lines.size() > console_history_limit) h.lines.erase(h.lines.begin());
}

std::string console_history_browse(bool older)
{
    history_state& h = history();
    if (older) {
        // With lines a, b, c, two older steps give c, then b; browse stops at the count, so
        // further steps keep giving a, and newer steps back to 0 give "".
        if (h.browse < h.lines.size()) ++h.browse;
    } else if (h.browse > 0) {
        --h.browse;
    }
    return h.browse == 0 ? std::string() : h.lines[h.lines.size() - h.browse];
}

void console_history_clear()
{
    history().lines.clear();
    history().browse = 0;
}

console_read_result console_line_editor::feed(int byte, std::string& buffer, std::string& echo)
{
    if (byte < 0) return console_read_end;
    unsigned char b = static_cast<unsigned char>(byte);
    switch (state_) {
    case 1:
        // Any byte other than [ after ESC ends the sequence, and that byte is dropped.
        state_ = b == '[' ? 2 : 0;
        return console_read_more;
    case 2:
        state_ = 0;
        if (b == 'A' || b == 'B') {
            buffer = console_history_browse(b == 'A');
            // Returns to column 0 and clears the line; the loop then writes the prompt and the
            // recalled buffer again.
            echo += "\r\033[K";
            return console_read_recalled;
        }
        // Other final bytes, such as the cursor right and left keys, are dropped.
        return console_read_more;
    default:
        break;
    }
    if (b == 8) {
        // Nothing to erase: the cursor stays after the prompt.
        if (buffer.empty()) return console_read_more;
        // The last character may be a double-byte one: remove both bytes and
        // erase both of its columns.
        std::size_t last = 0;
        // Scanning from the start keeps lead and trail bytes paired; a lead byte with nothing
        // after it counts as one byte.
        for (std::size_t i = 0; i < buffer.size();) {
            last = i;
            i += misc::is_sjis_lead(static_cast<unsigned char>(buffer[i])) && i + 1 < buffer.size() ? 2 : 1;
        }
        bool wide = buffer.size() - last == 2;
        buffer.erase(last);
        // A wide character takes two columns, so the echo moves back two and clears to the end; a
        // narrow one is overwritten with a blank.
        echo += wide ? "\b\b\033[K" : "\b \b";
        return console_read_more;
    }
    if (b == 27) {
        state_ = 1;
        return console_read_more;
    }
    buffer += static_cast<char>(b);
    echo += static_cast<char>(b);
    return b == '\n' ? console_read_line : console_read_more;
}

} // namespace script
} // namespace tarno
