// String, CSV and whole-file helpers shared by the whole program.
// Texts are single-byte strings (Shift_JIS in practice).
#pragma once
#include <string>
#include <vector>

namespace tarno {
namespace misc {

// printf-style formatting into a string of any length; throws std::runtime_error
// (message: the format) only when the formatter itself fails.
std::string string_format(const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 1, 2)))
#endif
    ;

// Splits at runs of delimiter characters (no empty fields). With max > 1 the
// max-th field is the rest of the text from its first non-delimiter; max 1 gives
// the whole text as one field; max 0 means no limit. A null text gives no fields.
std::vector<std::string> split_tokens(const char* delimiters, const char* text, size_t max_fields = 0);
std::vector<std::string> split_char(char delimiter, const char* text);
// Cuts at every ';' keeping empty fields; the text after the last ';' is always a field.
std::vector<std::string> split_semicolon(const char* text);

std::string join_strings(const std::string& separator, const std::vector<std::string>& items);
std::string join_rows(const std::string& field_separator, const std::string& row_separator,
                      const std::vector<std::vector<std::string>>& rows);

// Comma-separated files without quoting: a comma always separates, empty fields vanish.
bool csv_read(const char* path, std::vector<std::vector<std::string>>& rows);
// False when the file cannot be created or any write (or the closing flush) fails.
bool csv_write(const char* path, const std::vector<std::vector<std::string>>& rows);

// Whole-file reads: bytes are appended; text (CR LF read as LF) replaces `text`.
bool read_file_bytes(const char* path, std::vector<unsigned char>& bytes);
bool read_file_text(const char* path, std::string& text);

// Replaces every occurrence; the inserted text is never searched again.
// An empty search text leaves the text unchanged.
std::string& replace_all(std::string& text, const std::string& search, const std::string& replacement);

std::vector<std::string>& append_strings(std::vector<std::string>& destination,
                                         const std::vector<std::string>& source);

} // namespace misc
} // namespace tarno
