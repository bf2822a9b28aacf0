// What the user types into the older program's calculator bar: a command (jump,
// relative jump, find bytes, find text, select, radix) acting on the view through
// its private messages, or an integer expression whose value the bar shows.
#pragma once
#include <windows.h>

#include <functional>
#include <string>

namespace dovra {

// The commands, in table order; each row's aliases are compared exactly, case and all.
enum calc_command_id {
    calc_jump,          // "jump,j,>"
    calc_jump_relative, // "jump+,j+,+"
    calc_find_bytes,    // "find,f,#"
    calc_find_text,     // "findstr,fs"
    calc_radix_16,      // "x,hex"
    calc_radix_10,      // "l,dec"
    calc_radix_8,       // "o,oct"
    calc_select,        // "select,sel"
};
// The row whose alias equals the word, or -1.
int find_calc_command(const std::string& word);

// A value in the bar's form for its radix: 16 "0x%I64x", 10 "%I64dL", 8 "0%I64o";
// empty for any other radix.
std::string format_calc_result(long long value, int radix);

// The text of the message box for a line that is neither a command nor an expression.
std::string calc_error_text(const std::string& first_word);

// Carries out one line of the bar. radix: the bar's radix, changed by the radix
// commands. view: the window the commands are sent to (synchronously). show_error
// shows the message of a failed calculation.
//
// True when the line did what it says: result is then the text for the box (empty
// after a command) and the line goes into the history. False leaves the line in the
// box: a failed calculation (after show_error), and, without a message, a command
// that would do nothing or reach a wrapped address: a jump or select whose values
// do not calculate or fall outside 0..0xFFFFFFFF (a relative jump outside
// -0xFFFFFFFF..0xFFFFFFFF), a select without exactly two parts or of length 0, a
// find without a hex digit or without text, a radix word whose argument does not
// calculate (the radix changes all the same; a radix word alone is done and clears
// the box).
bool run_calc_bar_command(const std::string& line, std::string& result, int& radix, HWND view,
                          const std::function<void(const std::string&)>& show_error);

} // namespace dovra

class CCalcBar;

namespace dovra {

// Enter in the calculator bar: the bar's line (as the bar read it from its box) is
// carried out with the bar's radix; only when that succeeds does the line go into
// the history and the result into the box. An empty line does nothing.
void carry_out_calc_bar_line(CCalcBar& bar, HWND view, const std::function<void(const std::string&)>& show_error);

} // namespace dovra
