// Character-set conversions and hex dumps on generated Japanese text and bytes,
// with memcpy of the same amount as the reference.
#include "bench.h"
#include "misc/charset.h"
#include "misc/hex_dump.h"

#include <cstring>
#include <vector>

using namespace tarno::misc;

namespace {

// Target size of the generated text: 4 MiB, taken as an upper bound by sjis_text.
const size_t text_bytes = 4 << 20;

// Shift_JIS text: ASCII, kanji and half-width katakana, zero-terminated.
std::vector<char> sjis_text()
{
    // sizeof pattern counts the terminating zero, so each copy adds sizeof pattern - 1 bytes and
    // no zero lands inside the text.
    static const char pattern[] = "Data \x88\x9F\x82\xA0\x8A\xBF\x8E\x9A \xB1\xB2 0123";
    std::vector<char> t;
    // Appends whole copies only while one more still stays under text_bytes, so the text ends on a
    // full pattern and, with its zero, stays below 4 MiB.
    while (t.size() + sizeof pattern < text_bytes)
        t.insert(t.end(), pattern, pattern + sizeof pattern - 1);
    // The converters take a bare pointer, so this zero is what ends their input.
    t.push_back(0);
    return t;
}

double mb_per_s(size_t bytes, double seconds) { return bytes / seconds / 1e6; }

} // namespace

BENCHMARK("text conversions")
{
    const std::vector<char> sjis = sjis_text();
    // The byte count without the terminator; every rate in this benchmark is divided by it,
    // whatever the length of each converter's own input.
    const size_t n = sjis.size() - 1;
    std::vector<char> copy(sjis.size()), euc, back, utf8;
    std::vector<char16_t> ucs2, utf16;

    bench::report("memcpy (reference), MB/s", mb_per_s(n, bench::best_seconds(5, [&] {
                      std::memcpy(copy.data(), sjis.data(), n);
                      // Reading a byte of the copy gives the memcpy a use, so it is timed rather
                      // than dropped.
                      bench::consume(static_cast<unsigned char>(copy[n / 2]));
                  })), "MB/s");
    bench::report("sjis_to_eucjp, MB/s", mb_per_s(n, bench::best_seconds(5, [&] { sjis_to_eucjp(sjis.data(), euc); })),
                  "MB/s");
    // Reads euc, which the call above filled, so the order of these figures matters; ucs2 and utf8
    // below are fed the same way.
    bench::report("eucjp_to_sjis, MB/s", mb_per_s(n, bench::best_seconds(5, [&] { eucjp_to_sjis(euc.data(), back); })),
                  "MB/s");
    bench::report("sjis_to_ucs2, MB/s", mb_per_s(n, bench::best_seconds(3, [&] { sjis_to_ucs2(sjis.data(), ucs2); })),
                  "MB/s");
    bench::report("ucs2_to_sjis, MB/s", mb_per_s(n, bench::best_seconds(3, [&] { ucs2_to_sjis(ucs2.data(), back); })),
                  "MB/s");
    // Takes the UCS-2 output of sjis_to_ucs2 as UTF-16 input.
    bench::report("utf16_to_utf8, MB/s", mb_per_s(n, bench::best_seconds(5, [&] { utf16_to_utf8(ucs2.data(), utf8); })),
                  "MB/s");
    bench::report("utf8_to_utf16, MB/s", mb_per_s(n, bench::best_seconds(5, [&] { utf8_to_utf16(utf8.data(), utf16); })),
                  "MB/s");
}

BENCHMARK("hex dump")
{
    const std::vector<char> sjis = sjis_text();
    // Only the first 1 MiB of the roughly 4 MiB text is dumped.
    const size_t n = 1 << 20;
    const unsigned char* data = reinterpret_cast<const unsigned char*>(sjis.data());
    for (char_mode mode : {char_mode_ascii, char_mode_sjis, char_mode_utf8, char_mode_ucs2}) {
        // A new sink and writer for each mode, so no mode starts with another's output.
        do_FILE sink;
        hex_dump_multibyte writer(&sink);
        writer.mode = mode;
        writer.align_lines = true;
        double s = bench::best_seconds(3, [&] {
            writer.dump(data, static_cast<std::uint32_t>(n), 0);
            bench::consume(sink.text().size());
        });
        // The mode appears in the name as its integer value.
        bench::report("hex dump 1 MiB, mode " + std::to_string(static_cast<int>(mode)) + ", MB/s", mb_per_s(n, s),
                      "MB/s");
    }
}
