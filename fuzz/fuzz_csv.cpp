// Reads arbitrary bytes as a CSV file; what was read must write and read back unchanged,
// and every field must be non-empty and free of commas.
#include "misc/string_util.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

using Rows = std::vector<std::vector<std::string>>;

static std::string temp_path()
{
    static std::string path;
    if (path.empty()) {
        char name[] = "/tmp/fuzz_csv_XXXXXX";
        int fd = mkstemp(name);
        if (fd >= 0)
            close(fd);
        path = name;
    }
    return path;
}

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, size_t size)
{
    std::string path = temp_path();
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return 0;
    std::fwrite(data, 1, size, f);
    std::fclose(f);

    Rows rows;
    if (!tarno::misc::csv_read(path.c_str(), rows))
        std::abort();
    for (const auto& row : rows) {
        if (row.empty())
            std::abort();
        for (const auto& field : row)
            if (field.empty() || field.find(',') != std::string::npos)
                std::abort();
    }
    if (!tarno::misc::csv_write(path.c_str(), rows))
        std::abort();
    Rows back;
    if (!tarno::misc::csv_read(path.c_str(), back) || back != rows)
        std::abort();
    return 0;
}
