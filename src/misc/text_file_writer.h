// Writes a text file through a large buffer and reports whether every byte reached
// the file, the close included. Lines are written as given (binary mode), so the
// caller chooses the line ends. Once the text outgrows one buffer, a second thread
// writes each full buffer while the caller fills the next one.
#pragma once
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>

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
    // Room for at least n characters at the end of the text: write them from the
    // pointer returned, then hand the end of what was written to commit.
    char* room(size_t n)
    {
        if (buffer_.size - used_ < n)
            make_room(n);
        return buffer_.data.get() + used_;
    }
    void commit(const char* end)
    {
        used_ = static_cast<size_t>(end - buffer_.data.get());
        if (used_ >= k_flush_size)
            flush();
    }
    void append(const char* first, const char* last)
    {
        size_t n = static_cast<size_t>(last - first);
        char* q = room(n);
        std::memcpy(q, first, n);
        commit(q + n);
    }
    void append(const char* text) { append(text, text + std::strlen(text)); }
    // Writes what is left and closes the file; true when nothing failed on the way.
    bool close();

private:
    static const size_t k_flush_size = 4 << 20;
    // Writes that start or end inside a page of the file cost the system far more
    // (a 48 MB text took twice as long), so only whole pages go out before the end.
    static const size_t k_page_size = 4096;
    // Hands the filled buffer over for writing and continues in the other one; the
    // part of a page at its end moves to the start of the next one unless all is set.
    void flush(bool all = false);
    void make_room(size_t n);
    void write_loop();
    void stop_writing();

    // Left uninitialised: every byte is written before it is used.
    struct text_buffer {
        std::unique_ptr<char[]> data;
        size_t size = 0;
        // Room for n characters; the old contents are dropped.
        void reserve(size_t n)
        {
            if (size < n) {
                data.reset(new char[n]);
                size = n;
            }
        }
    };

    std::FILE* file_ = nullptr;
    text_buffer buffer_; // being filled
    size_t used_ = 0;
    unsigned long long handed_ = 0; // bytes handed over for writing so far

    // The writing thread owns spare_ while busy_ is set (the caller only copies the
    // bytes after the pending_ ones out of it); everything below is guarded by
    // mutex_ (ok_ too, once the thread runs).
    text_buffer spare_;
    size_t pending_ = 0;
    bool busy_ = false;
    bool stopping_ = false;
    bool ok_ = false;
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable changed_;
};

} // namespace misc
} // namespace tarno
