// Text sinks for the hex-dump writers: the dump is collected as text, then
// flushed to wherever the sink sends it (a file stream, the clipboard, or
// nowhere, leaving the text for the caller to read).
#pragma once
#include <cstdio>
#include <string>

namespace tarno {
namespace misc {

class dump_output_method {
public:
    virtual ~dump_output_method();

    // Appends printf-style formatted text; false only when the format itself fails.
    virtual bool print(const char* format, ...)
#if defined(__GNUC__)
        __attribute__((format(printf, 2, 3)))
#endif
        ;
    virtual void clear();
    virtual void flush() = 0;

    const std::string& text() const { return text_; }

protected:
    std::string text_;
};

// Writes the collected text to a standard-library stream; without a stream the
// text stays in the sink.
class do_FILE : public dump_output_method {
public:
    explicit do_FILE(std::FILE* stream = nullptr) : stream_(stream) {}
    void flush() override;

private:
    std::FILE* stream_;
};

} // namespace misc
} // namespace tarno
