// Writing a whole file so that a failure never destroys the old one: the bytes go to a
// new file beside the target, which replaces the target only after every byte was
// written and the file closed.
#pragma once
#include <cstddef>

namespace tarno {
namespace xdata {

bool write_file_replacing(const char* path, const unsigned char* bytes, size_t n);

} // namespace xdata
} // namespace tarno
