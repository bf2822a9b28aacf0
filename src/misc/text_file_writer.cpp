#include "misc/text_file_writer.h"

namespace tarno {
namespace misc {

text_file_writer::text_file_writer(const char* path)
{
    if (path)
        file_ = std::fopen(path, "wb");
    ok_ = file_ != nullptr;
    buffer_.reserve(k_flush_size + 256);
}

text_file_writer::~text_file_writer()
{
    if (file_)
        std::fclose(file_);
}

void text_file_writer::flush()
{
    if (file_ && ok_ && !buffer_.empty())
        ok_ = std::fwrite(buffer_.data(), 1, buffer_.size(), file_) == buffer_.size();
    buffer_.clear();
}

bool text_file_writer::close()
{
    if (!file_)
        return false;
    flush();
    ok_ = std::fflush(file_) == 0 && ok_;
    ok_ = !std::ferror(file_) && ok_;
    ok_ = std::fclose(file_) == 0 && ok_;
    file_ = nullptr;
    return ok_;
}

} // namespace misc
} // namespace tarno
