// Writing a whole file so that a failure never destroys the old one: the bytes go to a
// new file beside the target, which replaces the target only after every byte was
// written and the file closed. A device (a port, NUL) is written in place instead.
// After a failure GetLastError gives the system's reason, or 0 when the system gave
// none (a writer that refused its data).
#pragma once
#include <cstddef>
#include <functional>
#include <string>

namespace tarno {
namespace xdata {

// The folder the new file is made in: the path's folder part, with code page 932
// lead bytes in mind (a double-byte character's trail byte can be a backslash);
// "." for a bare name, and a drive's root with its separator.
std::string folder_of(const char* path);

bool write_file_replacing(const char* path, const unsigned char* bytes, size_t n);

// The same for writers that open files by name (S-record, Intel HEX): `write` gets
// the name of a new empty file beside path and answers whether it wrote it fully.
// Only then does that file replace path; otherwise it is removed and path is untouched.
bool write_beside_then_replace(const char* path, const std::function<bool(const char* temp_path)>& write);

} // namespace xdata
} // namespace tarno
