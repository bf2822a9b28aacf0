// A cheap encoding for flash images in the undo journal: runs of 32 or more equal
// bytes (erased 0xFF, zero fill) become a few header bytes, everything between them
// stays as literal bytes. Runs are found 16 bytes at a time, so an image that is
// mostly runs encodes at memory speed, much faster than a general compressor.
#pragma once
#include <cstddef>
#include <vector>

namespace tarno {
namespace xdata {

const unsigned byte_run_minimum = 32;

// The runs of p[0..n) and the literal bytes between them. Returns the number of
// bytes in runs.
struct byte_run_split {
    // Per run: the literal bytes before it, its length and its byte, as LEB128
    // numbers and a byte; the literal bytes after the last run follow implicitly.
    std::vector<unsigned char> header;
    std::vector<unsigned char> literals;
    size_t run_bytes = 0;

    void split(const unsigned char* p, size_t n);
    // Rebuilds the n bytes at out from the header and the literal bytes; false when
    // they do not describe exactly n bytes.
    static bool join(const unsigned char* header, size_t header_size, const unsigned char* literals,
                     size_t literal_size, unsigned char* out, size_t n);
};

} // namespace xdata
} // namespace tarno
