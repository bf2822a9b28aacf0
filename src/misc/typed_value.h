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

// Whether the value the text gives, read as format_typed_value reads it with
// `word`, is one the element can hold: an integer inside the range of its size in
// the word's notation (negative only where the type is signed, or written in
// binary), a float or double that does not overflow. Parsing itself stores the
// low bytes of any integer; an edit that must not change a value into another
// asks this first. Text that does not read as a value counts as fitting here: the
// parse refuses it.
bool typed_value_fits(const std::string& text, type_word word);

// Whether the whole text is one value of the word's notation as
// format_typed_value reads it: the parse reads a value and stops at the text's
// end. It may stop early ("0x10" in decimal gives the 0), and a float or double
// parse stores 0 for text that holds no number at all; an edit that must not
// write what nobody typed asks this first. Blanks before or after the value are
// not part of it: an edit cuts them off first. In the character notation one
// character (a blank too) is the character itself.
bool typed_value_whole(const std::string& text, type_word word);

} // namespace misc
} // namespace tarno
