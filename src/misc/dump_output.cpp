/*
 * Formats printf-style text into the sink's buffer. It tries a 256-byte stack buffer first; when
 * the text is longer, it uses a heap buffer sized from the first call's count. The stream sink
 * writes the whole collected text on flush and does not clear it.
 */
#include "misc/dump_output.h"

#include <cstdarg>
#include <vector>

namespace tarno {
namespace misc {

dump_output_method::~dump_output_method() = default;

bool dump_output_method::print(const char* format, ...)
{
    char small[256];
    va_list args;
    va_start(args, format);
    int n = std::vsnprintf(small, sizeof small, format, args);
    va_end(args);
    if (n < 0)
        return false;
    if (static_cast<size_t>(n) < sizeof small) {
        text_.append(small, static_cast<size_t>(n));
        return true;
    }
    std::vector<char> big(static_cast<size_t>(n) + 1);
    // The argument list is started again because the first vsnprintf consumed it.
    va_start(args, format);
    int done = std::vsnprintf(big.data(), big.size(), format, args);
    va_end(args);
    if (done < 0)
        return false;
    text_.append(big.data(), static_cast<size_t>(done) < big.size() ? static_cast<size_t>(done) : big.size() - 1);
    return true;
}

void dump_output_method::clear() { text_.clear(); }

void do_FILE::flush()
{
    if (stream_)
        std::fputs(text_.c_str(), stream_);
}

} // namespace misc
} // namespace tarno
