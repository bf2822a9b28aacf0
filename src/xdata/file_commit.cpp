/*
 * The native builds' two replacing writers, with the same contract as the Windows ones: each makes
 * a unique file named after the target with mkstemp, has it filled, and renames it over the target
 * only when everything succeeded; on any failure the new file is removed and the target stays as
 * it was.
 */
#include "xdata/file_commit.h"

#if !defined(_WIN32)
// The Windows build uses file_commit_win.cpp; this one serves native builds.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace tarno {
namespace xdata {

bool write_file_replacing(const char* path, const unsigned char* bytes, size_t n)
{
    // mkstemp rewrites the six X's in place, so the name must be a writable copy; naming it after
    // the target keeps it in the target's folder for the rename.
    std::string temp = std::string(path) + ".XXXXXX";
    int fd = mkstemp(&temp[0]);
    if (fd < 0)
        return false;
    bool ok = true;
    size_t done = 0;
    // write may take fewer bytes than asked, so the loop continues from where it stopped; a zero
    // or negative return ends it as a failure.
    while (ok && done < n) {
        ssize_t w = write(fd, bytes + done, n - done);
        if (w <= 0)
            ok = false;
        else
            done += static_cast<size_t>(w);
    }
    if (close(fd) != 0)
        ok = false;
    if (ok && std::rename(temp.c_str(), path) != 0)
        ok = false;
    if (!ok)
        std::remove(temp.c_str());
    return ok;
}

bool write_beside_then_replace(const char* path, const std::function<bool(const char* temp_path)>& write)
{
    std::string temp = std::string(path) + ".XXXXXX";
    int fd = mkstemp(&temp[0]);
    if (fd < 0)
        return false;
    // Only the unique name is needed: the writer opens the file by that name itself.
    close(fd);
    bool ok = write(temp.c_str()) && std::rename(temp.c_str(), path) == 0;
    if (!ok)
        std::remove(temp.c_str());
    return ok;
}

} // namespace xdata
} // namespace tarno
#endif
