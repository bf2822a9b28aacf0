/*
 * String formatting, splitting and joining, CSV reading and writing, and whole-file reads. CSV
 * lines are split at commas through split_char, which calls split_tokens, and rows are written
 * back through join_strings. Every file helper sets the process locale first and then goes through
 * the C stdio functions. Outside Windows they strip or add the CR of CR LF themselves, so files
 * match what Windows text mode reads and writes.
 */
#include "misc/string_util.h"

#include <clocale>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <stdexcept>

namespace tarno {
namespace misc {

namespace {

// The file helpers read and write Japanese text; the locale stays set for the
// rest of the process, as the rest of the program expects.
void use_japanese_locale()
{
    // The return value is ignored: if the platform does not know this locale name, setlocale
    // returns null and the current locale stays as it was.
    std::setlocale(LC_ALL, "Japanese");
}

} // namespace

// The first pass formats into a 1024-byte stack buffer. Only longer results take the second path,
// which measures, allocates and formats again. Example: a 1500-character result gives n = 1500,
// which is not below 1024, so it goes to the second path.
std::string string_format(const char* format, ...)
{
    char buffer[1024];
    va_list args;
    va_start(args, format);
    int n = std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    if (n >= 0 && n < static_cast<int>(sizeof buffer))
        return std::string(buffer, static_cast<size_t>(n));

    // Each vsnprintf call consumes the va_list, so it is restarted before every pass.
    va_start(args, format);
    int need = std::vsnprintf(nullptr, 0, format, args);
    va_end(args);
    if (need < 0)
        throw std::runtime_error(format);
    // The extra byte is for the terminator that vsnprintf writes; the resize below removes it
    // again.
    std::string out(static_cast<size_t>(need) + 1, '\0');
    va_start(args, format);
    int done = std::vsnprintf(&out[0], out.size(), format, args);
    va_end(args);
    if (done < 0)
        throw std::runtime_error(format);
    // Example: need 1500 gives a size of 1501; done is 1500, so the string is cut to 1500
    // characters.
    out.resize(static_cast<size_t>(done) < out.size() ? static_cast<size_t>(done) : out.size() - 1);
    return out;
}

// Example: delimiters " ", text "a  b c d", max 3 gives "a", "b", "c d". The max_fields > 1 test
// keeps max 0 away from the max_fields - 1 underflow.
std::vector<std::string> split_tokens(const char* delimiters, const char* text, size_t max_fields)
{
    std::vector<std::string> fields;
    if (!text)
        return fields;
    if (max_fields == 1) {
        fields.emplace_back(text);
        return fields;
    }
    const char* p = text;
    for (;;) {
        // Skips the whole run of delimiters, so fields are never empty and leading or trailing
        // delimiters add nothing.
        p += std::strspn(p, delimiters);
        if (!*p)
            break;
        if (max_fields > 1 && fields.size() == max_fields - 1) {
            fields.emplace_back(p);
            break;
        }
        size_t len = std::strcspn(p, delimiters);
        fields.emplace_back(p, len);
        p += len;
    }
    return fields;
}

std::vector<std::string> split_char(char delimiter, const char* text)
{
    const char set[2] = {delimiter, '\0'};
    return split_tokens(set, text, 0);
}

// Example: "a;;b" gives "a", "", "b"; an empty text gives one empty field.
std::vector<std::string> split_semicolon(const char* text)
{
    std::vector<std::string> fields;
    if (!text)
        return fields;
    const char* start = text;
    for (const char* p = text;; ++p) {
        if (*p == ';' || *p == '\0') {
            fields.emplace_back(start, static_cast<size_t>(p - start));
            if (!*p)
                break;
            start = p + 1;
        }
    }
    return fields;
}

// No separator is added before the first item or after the last; an empty list gives an empty
// string.
std::string join_strings(const std::string& separator, const std::vector<std::string>& items)
{
    std::string out;
    for (size_t i = 0; i < items.size(); ++i) {
        if (i)
            out += separator;
        out += items[i];
    }
    return out;
}

// Each row is joined with the field separator, and the lines are then joined with the row
// separator, with none after the last row.
std::string join_rows(const std::string& field_separator, const std::string& row_separator,
                      const std::vector<std::vector<std::string>>& rows)
{
    std::vector<std::string> lines;
    lines.reserve(rows.size());
    for (const auto& row : rows)
        lines.push_back(join_strings(field_separator, row));
    return join_strings(row_separator, lines);
}

// Rows are appended to what rows already holds. A last line without a newline is still split at
// EOF, and a line that is empty or holds only commas adds no row. On a read error it returns
// false, and the rows read so far stay.
bool csv_read(const char* path, std::vector<std::vector<std::string>>& rows)
{
    use_japanese_locale();
    std::FILE* f = std::fopen(path, "rt");
    if (!f)
        return false;
    std::string line;
    bool ok = true;
    for (;;) {
        int c = std::fgetc(f);
        if (c == EOF || c == '\n') {
#ifndef _WIN32
            // Windows' text mode removes the CR of a CR LF pair; do the same elsewhere.
            if (c == '\n' && !line.empty() && line.back() == '\r')
                line.pop_back();
#endif
            // There is no quoting, so a comma inside a value splits it.
            std::vector<std::string> row = split_char(',', line.c_str());
            if (!row.empty())
                rows.push_back(std::move(row));
            line.clear();
            if (c == EOF) {
                ok = !std::ferror(f);
                break;
            }
        } else {
            line += static_cast<char>(c);
        }
    }
    std::fclose(f);
    return ok;
}

bool csv_write(const char* path, const std::vector<std::vector<std::string>>& rows)
{
    use_japanese_locale();
    std::FILE* f = std::fopen(path, "wt");
    if (!f)
        return false;
    bool ok = true;
    for (const auto& row : rows) {
        std::string line = join_strings(",", row);
#ifndef _WIN32
        line += '\r'; // Windows' text mode writes LF as CR LF
#endif
        line += '\n';
        // Flushing after every row makes a failed write show at that row; rows already written
        // stay in the file.
        if (std::fputs(line.c_str(), f) < 0 || std::fflush(f) != 0) {
            ok = false;
            break;
        }
    }
    // A full disk may only show when the last buffer is written out.
    if (std::fclose(f) != 0)
        ok = false;
    return ok;
}

namespace {

// Reads in 64 KiB chunks and appends them to out. A short chunk means end of file or an error, and
// ferror tells which. A failed allocation while appending is caught and reported as false, and
// whatever was appended before it stays in out.
template <class Container>
bool read_whole(const char* path, const char* mode, Container& out)
{
    use_japanese_locale();
    std::FILE* f = std::fopen(path, mode);
    if (!f)
        return false;
    bool ok = true;
    try {
        char chunk[65536];
        for (;;) {
            size_t n = std::fread(chunk, 1, sizeof chunk, f);
            out.insert(out.end(), chunk, chunk + n);
            if (n < sizeof chunk) {
                ok = !std::ferror(f);
                break;
            }
        }
    } catch (...) {
        ok = false;
    }
    std::fclose(f);
    return ok;
}

} // namespace

bool read_file_bytes(const char* path, std::vector<unsigned char>& bytes)
{
    return read_whole(path, "rb", bytes);
}

// The content is read into a local string, so text is changed only when the whole read succeeds.
bool read_file_text(const char* path, std::string& text)
{
    std::string content;
    if (!read_whole(path, "rt", content))
        return false;
#ifndef _WIN32
    // Outside Windows the runtime's text mode keeps CR; drop it before LF as Windows does.
    std::string lf;
    lf.reserve(content.size());
    // A CR is dropped only when an LF follows it. Example: "a\r\r\nb" becomes "a\r\nb".
    for (size_t i = 0; i < content.size(); ++i)
        if (!(content[i] == '\r' && i + 1 < content.size() && content[i + 1] == '\n'))
            lf += content[i];
    content.swap(lf);
#endif
    text.swap(content);
    return true;
}

std::string& replace_all(std::string& text, const std::string& search, const std::string& replacement)
{
    if (search.empty())
        return text;
    size_t pos = 0;
    while ((pos = text.find(search, pos)) != std::string::npos) {
        text.replace(pos, search.size(), replacement);
        // The search resumes after the inserted text, so a replacement that contains the search
        // text is not expanded again. Example: "aaa" with "a" replaced by "aa" gives "aaaaaa" and
        // then stops.
        pos += replacement.size();
    }
    return text;
}

std::vector<std::string>& append_strings(std::vector<std::string>& destination,
                                         const std::vector<std::string>& source)
{
    destination.insert(destination.end(), source.begin(), source.end());
    return destination;
}

} // namespace misc
} // namespace tarno
