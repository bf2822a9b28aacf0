// Any text in each radix, and one radix that accepts nothing.
#include "misc/calc.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    long long value = 0;
    for (int radix : {8, 10, 16})
        tarno::misc::calc_evaluate(text, radix, value);
    if (tarno::misc::calc_evaluate(text, 7, value))
        __builtin_trap();
    tarno::misc::calc_evaluate_hex(text.c_str(), value);
    return 0;
}
