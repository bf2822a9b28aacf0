// Conversion between the bytes of one typed value and its text, in the notation
// and byte order its type word gives.
#pragma once
#include "misc/type_word.h"

#include <string>

namespace tarno {
namespace misc {

// Direction 0 formats the bytes into `text` (replaced; left alone on failure);
// any other direction parses `text` and writes the bytes. Reads and writes at most
// 8 bytes at `bytes`. False for a null pointer, a word without a notation, a
// character format on a value wider than one byte, or text that does not convert.
bool format_typed_value(int direction, std::string& text, unsigned char* bytes, type_word word);

} // namespace misc
} // namespace tarno
