// Every conversion on the same zero-terminated text (and on its bytes as 16-bit
// units), checking that each output is terminated and that UTF-16 -> UTF-8 ->
// UTF-16 gives the units back.
#include "misc/charset.h"

#include <cstddef>
#include <cstdint>
#include <vector>

using namespace tarno::misc;

namespace {

// Passes a conversion that failed and left out as it was. Any other outcome, success or a failure
// that changed out, must end with a 0 element.
template <typename T>
void expect_terminated(bool converted, const std::vector<T>& out, const std::vector<T>& before)
{
    if (!converted && out == before)
        return;
    if (out.empty() || out.back() != 0)
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::vector<char> text(data, data + size);
    text.push_back(0);
    std::vector<char16_t> units;
    // Pairs of input bytes form little-endian units; for example, 0x41 0x00 gives u'A'. An odd
    // last byte is dropped.
    for (std::size_t i = 0; i + 1 < size; i += 2)
        units.push_back(static_cast<char16_t>(data[i] | data[i + 1] << 8));
    units.push_back(0);

    // Non-empty seeds, so a converter that leaves its output alone can be told from one that
    // clears or rewrites it.
    const std::vector<char> keep = {'k', 0};
    const std::vector<char16_t> keep16 = {u'k', 0};
    bool (*byte_to_byte[])(const char*, std::vector<char>&) = {sjis_to_eucjp, eucjp_to_sjis, sjis_to_utf8,
                                                                utf8_to_sjis};
    for (auto f : byte_to_byte) {
        std::vector<char> out = keep;
        expect_terminated(f(text.data(), out), out, keep);
    }
    for (auto f : {utf8_to_utf16, sjis_to_ucs2}) {
        std::vector<char16_t> out = keep16;
        expect_terminated(f(text.data(), out), out, keep16);
    }
    for (auto f : {utf16_to_utf8, ucs2_to_sjis}) {
        std::vector<char> out = keep;
        expect_terminated(f(units.data(), out), out, keep);
    }

    std::vector<char> utf8;
    // Round trip: when UTF-16 to UTF-8 succeeds, the way back must succeed too.
    if (utf16_to_utf8(units.data(), utf8)) {
        std::vector<char16_t> back;
        if (!utf8_to_utf16(utf8.data(), back))
            __builtin_trap();
        // n counts the units before the first 0, so back must hold those n units plus the
        // terminator.
        std::size_t n = 0;
        while (units[n])
            ++n;
        // std::equal compares all n + 1 entries of back, the terminator included, with the start
        // of units.
        if (back.size() != n + 1 || !std::equal(back.begin(), back.end(), units.begin()))
            __builtin_trap();
    }
    return 0;
}
