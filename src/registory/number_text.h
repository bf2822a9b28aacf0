// Numbers in settings texts, parsed the way the profile reads have always
// parsed them, so a cached text and the same text in the file read alike.
#pragma once
#include "registory/method.h"

#include <string>

namespace tarno {
namespace registory {

// Leading blanks, optional sign, decimal digits up to the first other character.
// The magnitude saturates at 4294967295, a minus sign negates, and the low 32 bits
// are the result: "-1" and "4294967295" both give -1, "0x10" gives 0.
long parse_long_text(const char* text);
// Same prefix rules as a signed 64-bit number, saturating at its limits.
int64 parse_int64_text(const char* text);
// Whether the text holds anything but blanks (the profile reads trim blanks, and
// an empty value reads as nothing).
bool has_value_text(const std::string& text);

std::string format_long(long value);
std::string format_int64(int64 value);

} // namespace registory
} // namespace tarno
