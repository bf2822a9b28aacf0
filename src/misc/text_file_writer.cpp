#include "misc/text_file_writer.h"

#include <system_error>

namespace tarno {
namespace misc {

text_file_writer::text_file_writer(const char* path)
{
    if (path)
        file_ = std::fopen(path, "wb");
    ok_ = file_ != nullptr;
    buffer_.reserve(k_flush_size + 4096);
}

text_file_writer::~text_file_writer()
{
    stop_writing();
    if (file_)
        std::fclose(file_);
}

void text_file_writer::write_loop()
{
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return busy_ || stopping_; });
        if (!busy_)
            return;
        size_t n = pending_;
        lock.unlock();
        bool written = std::fwrite(spare_.data.get(), 1, n, file_) == n;
        lock.lock();
        ok_ = ok_ && written;
        busy_ = false;
        changed_.notify_all();
    }
}

void text_file_writer::flush(bool all)
{
    if (!used_)
        return;
    if (!file_) {
        used_ = 0;
        return;
    }
    // Up to the last page boundary of the file, unless that leaves nothing.
    size_t n = used_;
    const size_t past_boundary = static_cast<size_t>((handed_ + used_) % k_page_size);
    if (!all && past_boundary < used_)
        n = used_ - past_boundary;
    const size_t tail = used_ - n;
    handed_ += n;
    if (!thread_.joinable() && !stopping_) {
        spare_.reserve(buffer_.size);
        try {
            thread_ = std::thread(&text_file_writer::write_loop, this);
        } catch (const std::system_error&) {
            stopping_ = true; // no second thread: write here from now on
        }
    }
    if (!thread_.joinable()) {
        if (ok_)
            ok_ = std::fwrite(buffer_.data.get(), 1, n, file_) == n;
        std::memmove(buffer_.data.get(), buffer_.data.get() + n, tail);
        used_ = tail;
        return;
    }
    bool handed = false;
    {
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait(lock, [this] { return !busy_; });
        if (ok_) {
            std::swap(buffer_, spare_);
            pending_ = n;
            busy_ = true;
            handed = true;
        }
    }
    changed_.notify_all();
    buffer_.reserve(spare_.size);
    // The thread reads only the first n bytes of spare_: the tail is free to copy.
    if (handed)
        std::memcpy(buffer_.data.get(), spare_.data.get() + n, tail);
    used_ = handed ? tail : 0;
}

void text_file_writer::make_room(size_t n)
{
    flush();
    if (buffer_.size - used_ < n) {
        // A larger buffer that keeps what is waiting in this one.
        text_buffer larger;
        larger.reserve(used_ + n);
        std::memcpy(larger.data.get(), buffer_.data.get(), used_);
        std::swap(buffer_, larger);
    }
}

void text_file_writer::stop_writing()
{
    if (!thread_.joinable())
        return;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    thread_.join(); // the thread writes what it was handed before it ends
}

bool text_file_writer::close()
{
    if (!file_)
        return false;
    flush(true);
    stop_writing();
    ok_ = std::fflush(file_) == 0 && ok_;
    ok_ = !std::ferror(file_) && ok_;
    ok_ = std::fclose(file_) == 0 && ok_;
    file_ = nullptr;
    return ok_;
}

} // namespace misc
} // namespace tarno
