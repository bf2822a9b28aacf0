// Opening a file as from the command line with -read: format detection (S-record,
// then Intel HEX, then raw bytes) and the load, up to reading a byte of the last page.
// Erased flash images (all 0xFF, no line end anywhere) and a 5 GiB sparse file of
// zeros, which is shown through the mapped file.
#include "bench.h"
#include "app/data_file_reader.h"
#include "app/file_prompt.h"
#include "xdata/xdt_map.h"
#include "xdata/xdt_mem.h"

#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

struct quiet_prompt : dovra::file_prompt {
    void show_message(unsigned) override {}
    void show_failure(unsigned, const std::string&) override {}
    void show_text(const std::string&) override {}
    bool ask_yes_no(unsigned) override { return false; }
    dovra::prompt_answer ask_yes_no_cancel(unsigned) override { return dovra::answer_no; }
};

bool make_erased(const char* path, unsigned long long size)
{
    std::FILE* f = std::fopen(path, "wb");
    if (!f) return false;
    std::vector<char> block(1 << 20, '\xFF');
    bool ok = true;
    for (unsigned long long done = 0; ok && done < size; done += block.size())
        ok = std::fwrite(block.data(), 1, block.size(), f) == block.size();
    return std::fclose(f) == 0 && ok;
}

bool make_sparse(const char* path, unsigned long long size)
{
    HANDLE h = CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    LARGE_INTEGER end;
    end.QuadPart = static_cast<LONGLONG>(size);
    bool ok = SetFilePointerEx(h, end, nullptr, FILE_BEGIN) && SetEndOfFile(h);
    CloseHandle(h);
    return ok;
}

// Seconds from the start of detection to a byte of the last page, or -1 on failure.
double open_read_only(const char* path)
{
    tarno::xdata::XDtMem memory(0x100000);
    tarno::xdata::XDtMap mapped;
    quiet_prompt prompt;
    dovra::data_file_reader reader(memory, mapped, prompt);
    reader.detect_output = nullptr;
    bool ok = false;
    double s = bench::best_seconds(1, [&] {
        dovra::loaded_data out;
        ok = reader.Read(path, true, dovra::file_kind_raw, true, out) && out.data;
        if (!ok) return;
        tarno::xdata::XDtBase& data = *out.data;
        ok = data.SelectPage(data.GetPageCount() - 1) && data.GetSize() > 0;
        if (ok) bench::consume(data.GetAt(data.GetSize() - 1));
    });
    return ok ? s : -1;
}

void open_bench(const char* name, const char* path, bool made)
{
    double s = made ? open_read_only(path) : -1;
    std::remove(path);
    if (s < 0) {
        std::printf("%s: FAILED\n", name);
        return;
    }
    bench::report(name, s * 1000, "ms");
}

} // namespace

BENCHMARK("open")
{
    // Before the readers bounded a line still being read, the 256 MiB image took more
    // than 25 s and the 5 GiB file ran out of memory after more than a minute.
    open_bench("open -read 256 MiB of 0xFF, detection to last page", "bench_open_erased.bin",
               make_erased("bench_open_erased.bin", 256ull << 20));
    open_bench("open -read 5 GiB sparse file, detection to last page", "bench_open_sparse.bin",
               make_sparse("bench_open_sparse.bin", 5ull << 30));
}
