// Struct analysis: building a large definition, laying it over data, and typed
// value formatting as the palette and status bar do at every cursor move.
#include "bench.h"

#include "misc/struct_definition.h"
#include "misc/typed_value.h"

#include <vector>

using namespace tarno::misc;

BENCHMARK("struct definition")
{
    // Two definitions in rows of type, name and an optional third column: Rec with four members,
    // and Table with 4096 Rec records followed by 1024 BYTE members.
    std::vector<std::vector<std::string>> rows = {
        {"Rec", "+"}, {"DWORD", "id"}, {"WORD", "flags", "bin"}, {"short", "delta", "big"}, {"float", "gain"},
        {"Table", "+"}, {"Rec", "recs[4096]"}, {"BYTE", "pad[1024]", "char"},
    };
    std::vector<struct_definition> known;
    struct_definition d;
    double build = bench::best_seconds(5, [&] {
        // Clearing known and resetting d in every round makes each of the five builds start from
        // the same empty state.
        known.clear();
        d = struct_definition();
        d.build_from_rows(rows, known);
    });
    bench::report("build 4096 records x 4 members + 1024 bytes", build * 1e3, "ms");

    // The buffer is sized from the last built definition, so the overlay covers exactly the whole
    // of Table.
    std::vector<unsigned char> data(static_cast<size_t>(d.size()), 0x5A);
    double read = bench::best_seconds(5, [&] {
        // Values are cleared before each read, so every round reads into the same starting state.
        d.clear_values();
        bench::consume(static_cast<unsigned long long>(d.overlay(data.data(), unsigned(data.size()), true, 0, false)));
    });
    bench::report("overlay read of the same (" + std::to_string(d.member_count()) + " members)", read * 1e3, "ms");
    // The same overlay call as the read; only the last argument changes, from false to true.
    double write = bench::best_seconds(5, [&] {
        bench::consume(static_cast<unsigned long long>(d.overlay(data.data(), unsigned(data.size()), true, 0, true)));
    });
    bench::report("overlay write of the same", write * 1e3, "ms");
}

BENCHMARK("typed value")
{
    // Six type words cycled by i % 6, so the timing mixes notations rather than repeating one.
    const type_word words[] = {0x44000100, 0x44000401, 0x88000200, 0x22001000, 0x88008000, 0x44004000};
    unsigned char bytes[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    const int n = 200000;
    double t = bench::best_seconds(3, [&] {
        std::string text;
        for (int i = 0; i < n; ++i) {
            format_typed_value(0, text, bytes, words[i % 6]);
            bench::consume(text.size());
        }
    });
    // Best seconds per round over n values, in ns; for example, 0.02 s / 200000 = 100 ns per
    // value.
    bench::report("format_typed_value (mixed notations)", t * 1e9 / n, "ns/value");
    t = bench::best_seconds(3, [&] {
        for (int i = 0; i < n; ++i) {
            // The text is reset in every iteration because mode 1 reads it into bytes, so bytes[0]
            // is what is consumed.
            std::string text = "12345678";
            format_typed_value(1, text, bytes, words[i % 6]);
            bench::consume(bytes[0]);
        }
    });
    bench::report("parse typed value (mixed notations)", t * 1e9 / n, "ns/value");
}
