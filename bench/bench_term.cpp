// Terminal emulator throughput: plain text, colour-heavy text and Shift_JIS text
// written to an 80 x 40 screen (no window; the screen scrolls through its 100 lines).
#include "bench.h"

#include <string>

#include "mfc/term_wnd/term_emulator.h"

using tarno::mfc::term_wnd::term_emulator;

namespace {

void measure(const char* what, const std::string& line)
{
    std::string text;
    while (text.size() < (8u << 20)) text += line;
    term_emulator term;
    term.layout(80 * 8, 40 * 16, 8, 16, 0, 0);
    double s = bench::best_seconds(3, [&] { term.write(text.data(), text.size()); });
    bench::report(std::string("terminal output, ") + what, text.size() / s / 1e6, "MB/s");
}

} // namespace

BENCHMARK("term")
{
    measure("ASCII lines", "The quick brown fox jumps over the lazy dog 0123456789 abcdefghij\r\n");
    measure("SGR every word", "\x1B[31mred\x1B[0m \x1B[1;42mbold on green\x1B[0m \x1B[94mbright\x1B[39m text\r\n");
    std::string sjis;
    for (int i = 0; i < 30; ++i) sjis += "\x82\xA0\x95\x5C";
    measure("Shift_JIS lines", sjis + "\r\n");
}
