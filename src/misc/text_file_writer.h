// Writes a text file through a large buffer and reports whether every byte reached
// the file, the close included. Lines are written as given (binary mode), so the
// caller chooses the line ends.
#pragma once
#include <cstdio>
#include <string>

namespace tarno {
namespace misc {

class text_file_writer {
public:
    // Creates or replaces the file; is_open() tells whether that worked.
    explicit text_file_writer(const char* path);
    ~text_file_writer();
    text_file_writer(const text_file_writer&) = delete;
    text_file_writer& operator=(const text_file_writer&) = delete;

    bool is_open() const { return file_ != nullptr; }
    void append(const char* first, const char* last)
    {
        buffer_.append(first, last);
        if (buffer_.size() >= k_flush_size)
            flush();
    }
    void append(const char* text) { append(text, text + std::char_traits<char>::length(text)); }
    // Writes what is left and closes the file; true when nothing failed on the way.
    bool close();

private:
    static const size_t k_flush_size = 1 << 20;
    void flush();

    std::FILE* file_ = nullptr;
    std::string buffer_;
    bool ok_ = false;
};

} // namespace misc
} // namespace tarno
