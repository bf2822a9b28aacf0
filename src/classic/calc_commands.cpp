/*
 * Turns one line of the calculator bar into either a command sent synchronously to the view or a
 * value calculated and formatted in the bar's radix. run_calc_bar_command looks the first word up
 * in the alias table, always evaluates addresses and lengths in hexadecimal, and changes the
 * caller's radix for the radix commands; carry_out_calc_bar_line puts the line into the bar's
 * history only on success.
 */
#include "classic/calc_commands.h"

#include "app/app_resource.h"
#include "app/view_messages.h"
#include "classic/calc_bar.h"
#include "classlib/resource.h"
#include "misc/calc.h"
#include "misc/string_util.h"
#include "xdata/xdt_mem.h"

namespace dovra {

namespace {

// A row's index is its calc_command_id; its aliases are separated by commas.
const char* const command_aliases[] = {
    "jump,j,>", "jump+,j+,+", "find,f,#", "findstr,fs", "x,hex", "l,dec", "o,oct", "select,sel",
};

const long long low_32_max = 0xFFFFFFFFLL;

bool in_address_range(long long value)
{
    return value >= 0 && value <= low_32_max;
}

bool calc_hex(const std::string& text, long long& value)
{
    return tarno::misc::calc_evaluate(text, 16, value);
}

bool jump(HWND view, int id, const std::string& argument)
{
    long long value = 0;
    if (!calc_hex(argument, value))
        return false;
    bool relative = id == calc_jump_relative;
    // A relative jump may go backwards; the value is cut to 32 bits, so -0x10 is sent as
    // 0xFFFFFFF0 with wParam 2 (an absolute jump uses 1).
    if (relative ? (value < -low_32_max || value > low_32_max) : !in_address_range(value))
        return false;
    ::SendMessageA(view, WM_VIEW_JUMP, relative ? 2 : 1, static_cast<LPARAM>(static_cast<unsigned>(value)));
    return true;
}

bool select(HWND view, const std::string& argument)
{
    std::vector<std::string> parts = tarno::misc::split_char(' ', argument.c_str());
    long long start = 0, length = 0;
    if (parts.size() != 2 || !calc_hex(parts[0], start) || !calc_hex(parts[1], length))
        return false;
    // The last selected byte must stay in range: start 0xFFFFFFF0 with length 0x10 ends at
    // 0xFFFFFFFF and passes, length 0x11 fails.
    if (!in_address_range(start) || length <= 0 || length > low_32_max || start + length - 1 > low_32_max)
        return false;
    ::SendMessageA(view, WM_VIEW_SELECT, static_cast<WPARAM>(static_cast<unsigned>(start)),
                   static_cast<LPARAM>(static_cast<unsigned>(length)));
    return true;
}

} // namespace

int find_calc_command(const std::string& word)
{
    // The table is split again at each call; the first row with an equal alias wins.
    for (int id = 0; id < static_cast<int>(sizeof command_aliases / sizeof command_aliases[0]); ++id)
        for (const std::string& alias : tarno::misc::split_char(',', command_aliases[id]))
            if (alias == word)
                return id;
    return -1;
}

std::string format_calc_result(long long value, int radix)
{
    switch (radix) {
    case 16:
        // A negative value prints as its 64-bit two's complement, so -1 gives 0xffffffffffffffff.
        return tarno::misc::string_format("0x%I64x", value);
    case 10:
        return tarno::misc::string_format("%I64dL", value);
    case 8:
        return tarno::misc::string_format("0%I64o", value);
    }
    return std::string();
}

std::string calc_error_text(const std::string& first_word)
{
    std::string help;
    load_resource_string(IDS_CALC_COMMAND_INVALID, help);
    return "\"" + first_word + "\"" + help;
}

bool run_calc_bar_command(const std::string& line, std::string& result, int& radix, HWND view,
                          const std::function<void(const std::string&)>& show_error)
{
    result.clear();
    // Only spaces and tabs separate words; a line of nothing else gives no words and fails without
    // a message.
    std::vector<std::string> words = tarno::misc::split_tokens(" \t", line.c_str());
    if (words.empty())
        return false;
    int id = find_calc_command(words[0]);
    if (id < 0) {
        long long value = 0;
        // Not a command word: the whole line, not just the first word, is evaluated as an
        // expression in the bar's radix.
        if (!tarno::misc::calc_evaluate(line, radix, value)) {
            if (show_error)
                show_error(calc_error_text(words[0]));
            return false;
        }
        result = format_calc_result(value, radix);
        return true;
    }
    // The rest is rejoined with single spaces, so runs of blanks and tabs between arguments
    // collapse.
    std::string argument = tarno::misc::join_strings(" ", std::vector<std::string>(words.begin() + 1, words.end()));
    switch (id) {
    case calc_jump:
    case calc_jump_relative:
        return jump(view, id, argument);
    case calc_find_bytes: {
        tarno::xdata::XDtMem bytes(0u);
        // The view gets a pointer to this local buffer; SendMessage returns only after the view
        // handled it, while the buffer still lives.
        if (!bytes.AssignHexText(argument.c_str()))
            return false;
        ::SendMessageA(view, WM_VIEW_FIND_DATA, 0, reinterpret_cast<LPARAM>(&bytes));
        return true;
    }
    case calc_find_text:
        if (argument.empty())
            return false;
        ::SendMessageA(view, WM_VIEW_FIND_TEXT, 0, reinterpret_cast<LPARAM>(argument.c_str()));
        return true;
    case calc_radix_16:
    case calc_radix_10:
    case calc_radix_8: {
        // The radix changes before the argument is checked, so it stays changed when the
        // evaluation fails.
        radix = id == calc_radix_16 ? 16 : id == calc_radix_10 ? 10 : 8;
        if (argument.empty())
            return true;
        long long value = 0;
        if (!tarno::misc::calc_evaluate(argument, radix, value))
            return false;
        result = format_calc_result(value, radix);
        return true;
    }
    case calc_select:
        return select(view, argument);
    }
    return false;
}

void carry_out_calc_bar_line(CCalcBar& bar, HWND view, const std::function<void(const std::string&)>& show_error)
{
    std::string line = static_cast<const char*>(bar.m_text);
    if (line.empty())
        return;
    std::string result;
    // The bar's m_radix goes by reference, so a radix command also changes the box's colour at its
    // next colouring.
    if (run_calc_bar_command(line, result, bar.m_radix, view, show_error))
        bar.AddHistory(line.c_str(), result.c_str());
}

} // namespace dovra
