/*
 * Tests how data files are loaded and saved: the buffer's capacity steps, format guessing among
 * S-record, Intel HEX and raw bytes, numeric text, the handling of bad lines and out-of-range
 * records, and the writing of whole data or marked ranges with header, offset and start address.
 * DataFileTest wires one editable XDtMem, one XDtMap and a recording_prompt into a
 * data_file_reader, silences load errors and sends the reader's detection lines to a temporary
 * file that report() reads back. The reader, buffer and rom settings persist across the cases of
 * one test, so each case resets capacity, prompt records and force/mask flags before it reads.
 */
#include "app/app_resource.h"
#include "app/buffer_capacity.h"
#include "app/data_file_reader.h"
#include "app/data_file_writer.h"
#include "misc/intel_hex.h"
#include "misc/mot_hex.h"
#include "xdata/load_error.h"
#include "xdata/xdt_map.h"
#include "xdata/xdt_mem.h"

#include "recording_prompt.h"
#include "test_support.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

using namespace dovra;
using testing_support::read_file;
using testing_support::temp_dir;
using testing_support::write_file;
using tarno::misc::rom_range;
using bytes_t = std::vector<unsigned char>;

namespace {

// Copies the bytes the data currently shows into a vector; a null GetData gives an empty vector
// rather than a bad range.
bytes_t contents(const tarno::xdata::XDtBase& d)
{
    const unsigned char* p = d.GetData();
    return p ? bytes_t(p, p + d.GetSize()) : bytes_t();
}

// Makes n bytes of i*7+1 cut to a byte, so neighbours differ and a shift shows: i=0 gives 1, i=1
// gives 8, i=37 gives 260, stored as 4; the pattern repeats every 256 bytes.
bytes_t counting(unsigned n)
{
    bytes_t b(n);
    for (unsigned i = 0; i < n; ++i)
        b[i] = static_cast<unsigned char>(i * 7 + 1);
    return b;
}

// Builds the string from iterators, so zero bytes are kept; this is the form read_file and
// write_file deal in.
std::string as_text(const bytes_t& b)
{
    return std::string(b.begin(), b.end());
}

// The view's data objects and a reader over them, with load errors kept from the
// screen and the detection report captured.
class DataFileTest : public ::testing::Test {
protected:
    // Keeps the previous load-error handler for TearDown, turns undo on for the buffer and points
    // the reader's detection report at the temporary file that report() reads.
    void SetUp() override
    {
        previous_ = tarno::xdata::set_load_error_handler([](const char*) {});
        memory.undo_enabled = true;
        reader.detect_output = report_;
    }
    void TearDown() override
    {
        // Restores the handler before the file closes; std::tmpfile's file is removed by fclose.
        tarno::xdata::set_load_error_handler(previous_);
        std::fclose(report_);
    }

    // What the reader printed since the last call.
    std::string report()
    {
        // Flushing first makes ftell count everything the reader has printed. Example: after
        // "detect S format.\n", with reported_ at 0, end is 17, the 17 bytes are read back and
        // reported_ becomes 17.
        std::fflush(report_);
        long end = std::ftell(report_);
        std::string text(static_cast<size_t>(end - reported_), '\0');
        std::fseek(report_, reported_, SEEK_SET);
        std::fread(&text[0], 1, text.size(), report_);
        reported_ = end;
        // Moves back to the end, because C streams need a seek between a read and the next write;
        // the reader's next line then goes after what was already read.
        std::fseek(report_, 0, SEEK_END);
        return text;
    }

    // An image of the bytes at the address, written by our own writers.
    std::string image(int kind, const bytes_t& bytes, unsigned address, const char* title = "TITLE")
    {
        // The buffer is sized exactly to the bytes, so the writer emits just them, placed at the
        // address given.
        tarno::xdata::XDtMem m(static_cast<unsigned>(bytes.size()));
        m.Assign(bytes.data(), static_cast<unsigned>(bytes.size()));
        // One fixed name per kind: a second image of the same kind overwrites the first, which is
        // why tests that keep several images copy them away under their own names.
        std::string path = dir.file(kind == file_kind_srecord ? "image.mot" : "image.hex");
        // S-records get the title as their header; Intel HEX gets an empty one, and reads back
        // with header "".
        bool ok = kind == file_kind_srecord
                      ? tarno::misc::CMotHex().Write(path.c_str(), title, nullptr, m, address, true, 0)
                      : tarno::misc::CIntelHex().Write(path.c_str(), "", nullptr, m, address, true, 0);
        EXPECT_TRUE(ok);
        return path;
    }

    temp_dir dir;
    // Starts at 1 MiB; tests that let it grow call Reallocate to bring it back before each case.
    tarno::xdata::XDtMem memory{capacity_1m};
    tarno::xdata::XDtMap mapped;
    recording_prompt prompt;
    // Declared after memory, mapped and prompt, which it takes by reference; members are built in
    // declaration order, so that order must stay.
    data_file_reader reader{memory, mapped, prompt};
    loaded_data out;

private:
    // Opened when the fixture is built, before SetUp hands it to the reader.
    std::FILE* report_ = std::tmpfile();
    long reported_ = 0;
    tarno::xdata::load_error_handler previous_ = nullptr;
};

} // namespace

// grown_capacity picks the first of 1, 16 and 256 MiB that holds the file, but never goes below
// the current capacity; a file above 256 MiB leaves the capacity as it was. Example: 3 MiB from 1
// MiB gives 16 MiB, while 2 MiB at 16 MiB stays 16 MiB.
TEST(BufferCapacity, GrowsToTheFirstThatHoldsTheFileAndNeverShrinks)
{
    struct {
        unsigned current;
        unsigned long long file;
        unsigned expected;
    } cases[] = {
        {capacity_1m, 0, capacity_1m},
        {capacity_1m, capacity_1m, capacity_1m},
        {capacity_1m, capacity_1m + 1, capacity_16m},
        {capacity_1m, 3u << 20, capacity_16m},
        {capacity_16m, 2u << 20, capacity_16m},   // a smaller file keeps 16 MiB
        {capacity_1m, capacity_16m + 1, capacity_256m},
        {capacity_1m, capacity_256m, capacity_256m},
        {capacity_1m, capacity_256m + 1ull, capacity_1m}, // above 256 MiB: no growth
        {capacity_1m, 5ull << 30, capacity_1m},
        {capacity_256m, 10, capacity_256m},
    };
    for (const auto& c : cases)
        EXPECT_EQ(grown_capacity(c.current, c.file), c.expected) << std::hex << c.current << " " << c.file;

    // 0x1000000 and 0x10000000 are 16 and 256 MiB and map to those capacities; 5000 and 0 fall
    // back to 1 MiB, as does new-data index -1.
    EXPECT_EQ(capacity_from_size_option(0x1000000), capacity_16m);
    EXPECT_EQ(capacity_from_size_option(0x10000000), capacity_256m);
    EXPECT_EQ(capacity_from_size_option(5000), capacity_1m);
    EXPECT_EQ(capacity_from_size_option(0), capacity_1m);
    EXPECT_EQ(capacity_from_new_index(0), capacity_1m);
    EXPECT_EQ(capacity_from_new_index(1), capacity_16m);
    EXPECT_EQ(capacity_from_new_index(2), capacity_256m);
    EXPECT_EQ(capacity_from_new_index(-1), capacity_1m);
}

// With detection on, the kind passed to Read does not decide: a raw file asked for as S-record is
// still reported and read as BIN, and an S-record image asked for as raw is read as S-record.
TEST_F(DataFileTest, DetectsEachFormatAndReportsIt)
{
    bytes_t bytes = counting(40);
    std::string raw = dir.file("plain.bin");
    write_file(raw, as_text(bytes));

    // Loaded at 0x100, the 40 bytes make the buffer 0x128 bytes long, the image placed at its
    // address from offset 0; ranges are inclusive, so the last is 0x127.
    ASSERT_TRUE(reader.Read(image(file_kind_srecord, bytes, 0x100).c_str(), true, file_kind_raw, false, out));
    EXPECT_EQ(report(), "detect S format.\n");
    EXPECT_EQ(out.kind, file_kind_srecord);
    EXPECT_EQ(out.data, &memory);
    // The title comes back padded with spaces to eleven characters.
    EXPECT_EQ(out.header, "TITLE      ");
    EXPECT_EQ(out.ranges, (std::vector<rom_range>{{0x100, 0x100 + 39}}));
    EXPECT_EQ(memory.GetSize(), 0x100u + 40);
    EXPECT_EQ(memory.GetAt(0x100), bytes[0]);

    ASSERT_TRUE(reader.Read(image(file_kind_intel_hex, bytes, 0x20).c_str(), true, file_kind_raw, false, out));
    EXPECT_EQ(report(), "detect HEX format.\n");
    EXPECT_EQ(out.kind, file_kind_intel_hex);
    EXPECT_EQ(out.header, "");
    EXPECT_EQ(out.ranges, (std::vector<rom_range>{{0x20, 0x20 + 39}}));

    ASSERT_TRUE(reader.Read(raw.c_str(), true, file_kind_srecord, false, out));
    EXPECT_EQ(report(), "detect BIN format.\n");
    EXPECT_EQ(out.kind, file_kind_raw);
    EXPECT_EQ(out.raw_result, tarno::xdata::load_whole);
    EXPECT_EQ(contents(memory), bytes);
    EXPECT_TRUE(out.ranges.empty());
    EXPECT_TRUE(prompt.shown.empty()); // detection is quiet

    // Read-only raw data comes through the mapping.
    ASSERT_TRUE(reader.Read(raw.c_str(), true, file_kind_raw, true, out));
    EXPECT_EQ(report(), "detect BIN format.\n");
    EXPECT_EQ(out.data, &mapped);
    EXPECT_EQ(contents(mapped), bytes);

    // A missing file still reports BIN and leaves an empty, editable buffer.
    EXPECT_FALSE(reader.Read(dir.file("missing").c_str(), true, file_kind_raw, false, out));
    EXPECT_EQ(report(), "detect BIN format.\n");
    EXPECT_EQ(out.data, nullptr);
    EXPECT_EQ(memory.GetSize(), 0u);
    EXPECT_EQ(memory.GetCapacity(), capacity_1m);
}

// A guess grows the buffer for the file's size before any reader runs, as File >
// Open does, so an image larger than the buffer loads whole. An image it takes
// without its records beyond the buffer says so (29); records masked into the buffer
// are not left out. An image that is not taken (none of its records fit, or
// RomForceRead=0) is no image for the guess: raw bytes, without a word.
TEST_F(DataFileTest, AGuessGrowsTheBufferAndSaysWhatItLeftOut)
{
    // Copies each image out of image()'s shared path so the next image() call of the same kind
    // does not replace it.
    auto copy = [&](const std::string& from, const char* name) {
        write_file(dir.file(name), read_file(from));
        return dir.file(name);
    };
    // 0x180000 bytes is 1.5 MiB, more than the 1 MiB buffer, so both large images must make the
    // reader grow it to 16 MiB before loading.
    const unsigned big_size = 0x180000; // 1.5 MiB of data, some 4 MiB of text
    const std::string big_mot = copy(image(file_kind_srecord, counting(big_size), 0), "big.mot");
    const std::string big_hex = copy(image(file_kind_intel_hex, counting(big_size), 0), "big.hex");
    // 16 bytes at 0x10 and 16 just beyond the 1 MiB buffer, in a small file.
    const unsigned spread = capacity_1m + 0x20;
    // The buffer holds capacity_1m + 0x20 bytes, but the range list limits both writers to two
    // 16-byte blocks, one at 0x10 and one 0x10 past the 1 MiB boundary.
    tarno::xdata::XDtMem both(spread);
    const bytes_t spread_bytes = counting(spread);
    both.Assign(spread_bytes.data(), spread);
    const std::vector<rom_range> ranges = {{0x10, 0x1F}, {capacity_1m + 0x10, capacity_1m + 0x1F}};
    const std::string spread_mot = dir.file("spread.mot"), spread_hex = dir.file("spread.hex");
    ASSERT_TRUE(tarno::misc::CMotHex().Write(spread_mot.c_str(), "T", &ranges, both, 0, false, 0));
    ASSERT_TRUE(tarno::misc::CIntelHex().Write(spread_hex.c_str(), "", &ranges, both, 0, false, 0));
    // Places 64 bytes at 0x08000000; the table expects none of its records to fit, so the guess
    // reads it as raw text.
    const std::string far_mot = copy(image(file_kind_srecord, counting(64), 0x08000000), "far.mot");

    struct {
        const char* name;
        const std::string& path;
        bool force, mask;
        int kind;
        unsigned capacity, size;
        std::vector<unsigned> shown;
        bool partial;
    } cases[] = {
        {"S-record larger than the buffer", big_mot, true, false, file_kind_srecord, capacity_16m, big_size, {}, false},
        {"Intel HEX larger than the buffer", big_hex, true, false, file_kind_intel_hex, capacity_16m, big_size, {}, false},
        {"S-record, a record beyond", spread_mot, true, false, file_kind_srecord, capacity_1m, 0x20,
         {IDS_ROM_ADDRESS_OVER}, true},
        {"Intel HEX, a record beyond", spread_hex, true, false, file_kind_intel_hex, capacity_1m, 0x20,
         {IDS_ROM_ADDRESS_OVER}, true},
        {"a record masked into the buffer", spread_mot, true, true, file_kind_srecord, capacity_1m, 0x20, {}, true},
        {"a record beyond, RomForceRead=0", spread_mot, false, false, file_kind_raw, capacity_1m,
         unsigned(read_file(spread_mot).size()), {}, false},
        {"no record fits", far_mot, true, false, file_kind_raw, capacity_1m, unsigned(read_file(far_mot).size()), {},
         false},
    };
    // Each case resets capacity and prompt and sets its own force and mask, because a grown buffer
    // and the flags carry over from the case before.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        memory.Reallocate(capacity_1m, nullptr, 0);
        prompt.shown.clear();
        reader.rom.force_read = c.force;
        reader.rom.address_mask = c.mask;
        ASSERT_TRUE(reader.Read(c.path.c_str(), true, file_kind_raw, false, out));
        EXPECT_EQ(out.kind, c.kind);
        EXPECT_EQ(report(), c.kind == file_kind_srecord ? "detect S format.\n"
                            : c.kind == file_kind_intel_hex ? "detect HEX format.\n"
                                                            : "detect BIN format.\n");
        EXPECT_EQ(memory.GetCapacity(), c.capacity);
        // For the spread images only the first block loads, so the size is 0x20, the end of the
        // range at 0x10..0x1F.
        EXPECT_EQ(memory.GetSize(), c.size);
        EXPECT_EQ(prompt.shown, c.shown);
        EXPECT_EQ(out.partial, c.partial);
        // The full 1.5 MiB comparison runs only when the size already matches, so a wrong size
        // fails once and not with a second huge mismatch.
        if (c.size == big_size && memory.GetSize() == big_size) {
            EXPECT_EQ(contents(memory), counting(big_size));
        }
    }
}

// A guess opened read-only grows the buffer only for an image that loads: a raw file
// larger than the buffer is shown through its mapping, and so is a file that starts
// as an image but is not taken for one (RomForceRead=0 and a bad second line), which
// leaves the buffer at the capacity it had.
TEST_F(DataFileTest, AReadOnlyGuessGrowsTheBufferOnlyForAnImage)
{
    // The raw file and the broken image are 0x40 bytes over 1 MiB; the broken image has one good
    // S-record line and then a single line of size x characters.
    const unsigned size = capacity_1m + 0x40;
    const std::string raw = dir.file("raw.bin"), broken = dir.file("broken.mot");
    write_file(raw, std::string(size, '\xFF'));
    write_file(broken, "S107000041424344EE\r\n" + std::string(size, 'x'));
    const std::string big_mot = image(file_kind_srecord, counting(capacity_1m + 0x10), 0);
    struct {
        const char* name;
        const std::string& path;
        bool force;
        int kind;
        unsigned capacity;
    } cases[] = {
        {"raw bytes", raw, true, file_kind_raw, capacity_1m},
        {"an image that is not taken", broken, false, file_kind_raw, capacity_1m},
        {"an image taken up to its bad line", broken, true, file_kind_srecord, capacity_16m},
        {"an image larger than the buffer", big_mot, true, file_kind_srecord, capacity_16m},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        memory.Reallocate(capacity_1m, nullptr, 0);
        reader.rom.force_read = c.force;
        // Every case succeeds; the table decides whether the data comes from the mapping (raw) or
        // the buffer (an image), and whether the buffer grew to 16 MiB.
        ASSERT_TRUE(reader.Read(c.path.c_str(), true, file_kind_raw, true, out));
        report();
        EXPECT_EQ(out.kind, c.kind);
        EXPECT_EQ(out.data, c.kind == file_kind_raw ? static_cast<tarno::xdata::XDtBase*>(&mapped)
                                                    : static_cast<tarno::xdata::XDtBase*>(&memory));
        EXPECT_EQ(memory.GetCapacity(), c.capacity);
    }
}

// The guess finds an image's first line as the readers do: after any number of
// blank lines (also past the first read of the file), up to a Ctrl-Z, refused for a
// zero byte anywhere in it, and judged by its start when it runs on.
TEST_F(DataFileTest, AGuessJudgesTheFirstLineAsTheReadersDo)
{
    const std::string s_record = "S107000041424344EE", i_record = ":0400000041424344F2";
    // crlf_600 is 1200 bytes of blank lines; lf_70000 is 70,000 newlines, the case the comment
    // above calls past the first read.
    std::string crlf_600, lf_70000(70000, '\n');
    for (int i = 0; i < 600; ++i)
        crlf_600 += "\r\n";
    struct {
        const char* name;
        std::string text;
        int kind;
    } cases[] = {
        {"S-record after 600 CR LF", crlf_600 + s_record + "\r\nS9030000FC\r\n", file_kind_srecord},
        {"Intel HEX after 70,000 LF", lf_70000 + i_record + "\n:00000001FF\n", file_kind_intel_hex},
        {"Intel HEX record running on past 4 KiB", crlf_600 + i_record + std::string(5000, '7') + "\r\n",
         file_kind_intel_hex},
        {"a record ended by a Ctrl-Z", crlf_600 + s_record + "\x1A" + "\x01\x02", file_kind_srecord},
        {"blank lines and text", crlf_600 + "text\r\n" + s_record + "\r\n", file_kind_raw},
        {"a zero byte after the record", s_record + std::string(1, '\0') + "\r\n", file_kind_raw},
        {"a zero byte far into a record running on", i_record + std::string(5000, '7') + std::string(1, '\0'),
         file_kind_raw},
        {"blank lines only", crlf_600, file_kind_raw},
    };
    const std::string path = dir.file("guess.txt");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        write_file(path, c.text);
        // Reset to 1 MiB each time so one case's growth cannot help the next.
        memory.Reallocate(capacity_1m, nullptr, 0);
        ASSERT_TRUE(reader.Read(path.c_str(), true, file_kind_raw, false, out));
        report();
        EXPECT_EQ(out.kind, c.kind);
        // The records hold the four bytes the test expects as "ABCD"; the bytes are checked only
        // when the kind was guessed right, so a wrong guess fails once.
        if (c.kind != file_kind_raw && out.kind == c.kind) {
            EXPECT_EQ(as_text(contents(memory)), "ABCD");
        }
    }
}

TEST_F(DataFileTest, WithoutDetectionTheKindChoosesTheReader)
{
    bytes_t bytes = counting(20);
    std::string srec = image(file_kind_srecord, bytes, 0);
    // An S-record file opened as raw bytes is its text.
    ASSERT_TRUE(reader.Read(srec.c_str(), false, file_kind_raw, false, out));
    EXPECT_EQ(as_text(contents(memory)), read_file(srec));
    EXPECT_EQ(report(), "");
    // Raw bytes opened as Intel HEX fail.
    std::string raw = dir.file("raw.bin");
    write_file(raw, std::string("\x01\x02\x03", 3));
    // The failed Intel HEX read leaves the buffer empty rather than keeping the S-record text
    // loaded before.
    EXPECT_FALSE(reader.Read(raw.c_str(), false, file_kind_intel_hex, false, out));
    EXPECT_EQ(memory.GetSize(), 0u);
    ASSERT_TRUE(reader.Read(srec.c_str(), false, file_kind_srecord, false, out));
    EXPECT_EQ(contents(memory), bytes);
}

TEST_F(DataFileTest, ImageFaultsAskOrStopByRomForceRead)
{
    std::string good = read_file(image(file_kind_srecord, counting(16), 0x10));
    std::string good_path = dir.file("good.mot");
    write_file(good_path, good);
    std::string bad_line = dir.file("bad.mot");
    // Keeps the first line and the first 46 characters of the next, then appends a line that
    // cannot be parsed, so the file fails part way through.
    write_file(bad_line, good.substr(0, good.find('\n') + 1) + good.substr(good.find('\n') + 1, 46) + "S1zz\r\n");
    // Places the 16 bytes just past the 1 MiB buffer.
    std::string beyond = image(file_kind_srecord, counting(16), capacity_1m + 0x10);

    struct {
        const char* name;
        const std::string& path;
        bool force, mask, quiet;
        bool ok;
        std::vector<unsigned> shown;
        bool partial; // what loaded is not the whole file: saving over it must not happen silently
    } cases[] = {
        {"complete", good_path, true, false, false, true, {}, false},
        {"bad line, forced", bad_line, true, false, false, true, {IDS_ROM_BAD_LINE}, true},
        {"bad line, not forced", bad_line, false, false, false, false, {IDS_ROM_BAD_LINE}, true},
        {"bad line, quiet", bad_line, true, false, true, true, {}, true},
        {"beyond, forced", beyond, true, false, false, false, {IDS_ROM_ADDRESS_OVER}, true}, // nothing loaded
        {"beyond, masked", beyond, true, true, false, true, {IDS_ROM_ADDRESS_OVER}, true},
        {"beyond, not forced", beyond, false, true, false, false, {IDS_ROM_ADDRESS_OVER}, true},
    };
    // ReadSRecordFile's second argument keeps the message from showing; per the table, a quiet
    // read still reports partial, and force decides whether a bad line or an address beyond the
    // buffer fails the read.
    for (const auto& c : cases) {
        prompt.shown.clear();
        reader.rom.force_read = c.force;
        reader.rom.address_mask = c.mask;
        EXPECT_EQ(reader.ReadSRecordFile(c.path.c_str(), c.quiet, out), c.ok) << c.name;
        EXPECT_EQ(prompt.shown, c.shown) << c.name;
        EXPECT_EQ(out.partial, c.partial) << c.name;
    }
    // The masked record landed at its address within the buffer.
    EXPECT_EQ(out.ranges, (std::vector<rom_range>{{0x10, 0x1F}}));
}

TEST_F(DataFileTest, RawFilesGrowTheBufferAndReportACut)
{
    std::string big = dir.file("3m.bin");
    write_file(big, std::string(3u << 20, 'x'));
    // 3 MiB does not fit 1 MiB, so the buffer grows to 16 MiB and the whole file loads.
    ASSERT_TRUE(reader.ReadRawFile(big.c_str(), false, out));
    EXPECT_EQ(memory.GetCapacity(), capacity_16m);
    EXPECT_EQ(memory.GetSize(), 3u << 20);
    EXPECT_EQ(out.raw_result, tarno::xdata::load_whole);

    std::string small = dir.file("2m.bin");
    write_file(small, std::string(2u << 20, 'y'));
    ASSERT_TRUE(reader.ReadRawFile(small.c_str(), false, out));
    // A smaller file after that keeps the 16 MiB capacity; it does not shrink back.
    EXPECT_EQ(memory.GetCapacity(), capacity_16m);

    // A file above 256 MiB is cut to the buffer (sparse, so it costs no disk).
    std::string huge = dir.file("huge.bin");
    HANDLE h = CreateFileA(huge.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    LONG high = 0;
    // capacity_256m + 1 fits in the low 32 bits, so the high part stays zero; SetEndOfFile extends
    // the file there without writing data.
    SetFilePointer(h, capacity_256m + 1, &high, FILE_BEGIN);
    SetEndOfFile(h);
    CloseHandle(h);
    ASSERT_TRUE(reader.ReadRawFile(huge.c_str(), false, out));
    EXPECT_EQ(out.raw_result, tarno::xdata::load_truncated);
    // Above 256 MiB the buffer does not grow, so the read is cut to the 16 MiB it already has.
    EXPECT_EQ(memory.GetSize(), capacity_16m);
}

// Images without any line end (erased flash, a sparse file of zeros) are decided as
// no S-record and no Intel HEX from their first characters and open as raw bytes;
// the 5 GiB file is shown through the mapping down to its last page.
TEST_F(DataFileTest, LinelessImagesAreDetectedAsRawBytes)
{
    std::string erased = dir.file("erased.bin");
    write_file(erased, std::string(20u << 20, '\xFF'));
    std::string sparse = dir.file("sparse.bin");
    HANDLE h = CreateFileA(sparse.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    LARGE_INTEGER end;
    // 5ll << 30 is 5 GiB, more than 32 bits can address, hence SetFilePointerEx and a
    // LARGE_INTEGER.
    end.QuadPart = 5ll << 30;
    ASSERT_TRUE(SetFilePointerEx(h, end, nullptr, FILE_BEGIN) && SetEndOfFile(h));
    CloseHandle(h);

    struct Case {
        const char* name;
        std::string path;
        bool read_only;
        tarno::xdata::XDtBase* data;
        int raw_result;
        unsigned long long total;
        unsigned char last_byte;
    } cases[] = {
        {"erased, editable", erased, false, &memory, tarno::xdata::load_whole, 20u << 20, 0xFF},
        {"erased, read-only", erased, true, &mapped, tarno::xdata::load_whole, 20u << 20, 0xFF},
        {"5 GiB sparse, read-only", sparse, true, &mapped, tarno::xdata::load_paged, 5ull << 30, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(reader.Read(c.path.c_str(), true, file_kind_raw, c.read_only, out));
        EXPECT_EQ(report(), "detect BIN format.\n");
        EXPECT_EQ(out.kind, file_kind_raw);
        ASSERT_EQ(out.data, c.data);
        EXPECT_EQ(out.raw_result, c.raw_result);
        EXPECT_EQ(out.data->GetTotalSize(), c.total);
        // Goes to the last page of paged data; data of one page has nothing to select, so that
        // case passes by its count.
        ASSERT_TRUE(out.data->SelectPage(out.data->GetPageCount() - 1) || out.data->GetPageCount() == 1);
        ASSERT_GT(out.data->GetSize(), 0u);
        // The last byte of the last page: 0xFF in the erased file, 0 in the extended region of the
        // sparse one.
        EXPECT_EQ(out.data->GetAt(out.data->GetSize() - 1), c.last_byte);
        EXPECT_TRUE(prompt.shown.empty());
        // Releases the mapping before the next case maps a file again.
        mapped.Release();
    }
}

TEST_F(DataFileTest, NumericTextBecomesItsBytes)
{
    std::string text = dir.file("numbers.txt");
    // Per the expected bytes, tokens are read as hex with or without 0x, "zz" is passed over, and
    // the line breaks separate like spaces: five bytes in all.
    write_file(text, "01 02 0x0A\r\nff zz 7f\r\n");
    ASSERT_TRUE(reader.Read(text.c_str(), false, file_kind_numeric_text, false, out));
    // Numeric text loads as plain bytes, reports raw as its kind and does not count as an edit.
    EXPECT_EQ(out.kind, file_kind_raw);
    EXPECT_EQ(contents(memory), (bytes_t{0x01, 0x02, 0x0A, 0xFF, 0x7F}));
    EXPECT_FALSE(memory.IsModified());

    std::string words = dir.file("words.txt");
    write_file(words, "zip quiz - rot; pup!");
    // Text with no number in it fails and leaves the buffer empty.
    EXPECT_FALSE(reader.Read(words.c_str(), false, file_kind_numeric_text, false, out));
    EXPECT_EQ(memory.GetSize(), 0u);
}

TEST_F(DataFileTest, LoadedRangesUnderDiffLimit)
{
    // A limit of 0 keeps the count as it is; with a limit of 2, five ranges give 3, three give 3
    // and none give none.
    EXPECT_EQ(loaded_ranges_shown(5, 0), 5u);
    EXPECT_EQ(loaded_ranges_shown(5, 2), 3u);
    EXPECT_EQ(loaded_ranges_shown(3, 2), 3u);
    EXPECT_EQ(loaded_ranges_shown(0, 2), 0u);
}

TEST(HeaderText, KeepsAtMost263BytesWithoutSplittingACharacter)
{
    EXPECT_EQ(limit_header_text("TITLE"), "TITLE");
    // The cap is 263 bytes; longer single-byte text is cut at that length.
    EXPECT_EQ(limit_header_text(std::string(300, 'a')), std::string(263, 'a'));
    // The lead byte sits at offset 262, so its trail byte would be the 264th: the whole character
    // goes, leaving 262 bytes.
    std::string kanji = std::string(262, 'a') + "\x8A\xBF"; // a double-byte character across the limit
    EXPECT_EQ(limit_header_text(kanji), std::string(262, 'a'));
    EXPECT_EQ(limit_header_text(std::string("ab\x8A", 3)), "ab"); // a lone lead byte at the end
    // A zero byte ends the text, so what follows it is dropped.
    EXPECT_EQ(limit_header_text(std::string("ab\0cd", 5)), "ab");
}

TEST_F(DataFileTest, WritesRawImagesAndMarkedRanges)
{
    bytes_t bytes = counting(64);
    memory.Assign(bytes.data(), 64);
    // Writing a byte and then its old value leaves the bytes as they were but marks the data
    // modified, so the save can be seen to clear it.
    memory.SetAt(0, 0x55, true);
    memory.SetAt(0, bytes[0], true);
    ASSERT_TRUE(memory.IsModified());
    rom_save_settings settings;
    settings.header = "HEAD";
    settings.offset = 0x1000;
    // Per the expected ranges, the backwards 0x30..0x20 reads as 0x20..0x30, and 0x08..0x0F and
    // 0x10..0x11 touch and join to 0x08..0x11; the offset 0x1000 then moves both.
    std::vector<rom_range> marks{{0x30, 0x20}, {0x08, 0x0F}, {0x10, 0x11}}; // touching, one backwards

    std::string raw = dir.file("out.bin");
    // A raw save writes the bytes alone, without offset or marks, asks nothing and clears the
    // modified flag.
    ASSERT_TRUE(write_data_file(raw.c_str(), file_kind_raw, memory, marks, settings, prompt));
    EXPECT_EQ(read_file(raw), as_text(bytes));
    EXPECT_FALSE(memory.IsModified());
    EXPECT_TRUE(prompt.asked.empty()); // raw files hold no ranges

    std::string mot = dir.file("out.mot");
    prompt.answers = {answer_yes};
    // Answering yes to IDS_ASK_SAVE_MARKED writes just the marks, and reading back gives them
    // moved by the offset.
    ASSERT_TRUE(write_data_file(mot.c_str(), file_kind_srecord, memory, marks, settings, prompt));
    EXPECT_EQ(prompt.asked, (std::vector<unsigned>{IDS_ASK_SAVE_MARKED}));
    ASSERT_TRUE(reader.Read(mot.c_str(), true, file_kind_raw, false, out));
    EXPECT_EQ(out.header, "HEAD       ");
    EXPECT_EQ(out.ranges, (std::vector<rom_range>{{0x1008, 0x1011}, {0x1020, 0x1030}}));

    // The S-record read went into the same buffer, so the original 64 bytes are put back before
    // the Intel HEX save.
    memory.Assign(bytes.data(), 64);
    std::string hex = dir.file("out.hex");
    prompt.answers = {answer_no};
    ASSERT_TRUE(write_data_file(hex.c_str(), file_kind_intel_hex, memory, marks, settings, prompt));
    ASSERT_TRUE(reader.Read(hex.c_str(), true, file_kind_raw, false, out));
    EXPECT_EQ(out.kind, file_kind_intel_hex);
    // Answering no writes the whole data, 0..0x3F, moved to 0x1000.
    EXPECT_EQ(out.ranges, (std::vector<rom_range>{{0x1000, 0x103F}}));
    EXPECT_TRUE(prompt.shown.empty());
}

// Marked ranges are written whole, a line of fill bytes inside them included; the
// whole data leaves such lines out as before, text for text. Only a whole save marks
// the data saved: after a marked-ranges save, edits outside the marks are in no file.
TEST_F(DataFileTest, MarkedRangesAreWrittenWholeAndOnlyAWholeSaveMarksTheDataSaved)
{
    bytes_t bytes = counting(48);
    // Bytes 0x10..0x1F are zero, the fill line that a whole-data save leaves out but a marked save
    // writes.
    std::fill(bytes.begin() + 16, bytes.begin() + 32, 0);
    const std::vector<rom_range> marks{{0, 0x2F}};
    struct Case {
        int kind;
        const char* zero_line; // the 16 zero bytes at 0x10
        std::string whole;     // the whole-data text
    } cases[] = {
        {file_kind_srecord, "S21400001000000000000000000000000000000000DB\r\n",
         "S00E0000202020202020202020202091\r\n"
         "S21400000001080F161D242B323940474E555C636A93\r\n"
         "S214000020E1E8EFF6FD040B121920272E353C434A73\r\n"
         "S804000000FB\r\n"},
        {file_kind_intel_hex, ":1000100000000000000000000000000000000000E0\r\n",
         ":1000000001080F161D242B323940474E555C636A98\r\n"
         ":10002000E1E8EFF6FD040B121920272E353C434A78\r\n"
         ":00000001FF\r\n"},
    };
    for (const Case& c : cases) {
        std::string path = dir.file("marked.img");
        memory.Assign(bytes.data(), 48);
        // The edit and its undo mark the data modified with the bytes unchanged.
        memory.SetAt(1, 0x55, true);
        memory.SetAt(1, bytes[1], true);
        prompt.answers = {answer_yes};
        ASSERT_TRUE(write_data_file(path.c_str(), c.kind, memory, marks, rom_save_settings(), prompt)) << c.kind;
        std::string marked = read_file(path);
        EXPECT_NE(marked.find(c.zero_line), std::string::npos) << marked;
        // A marked save writes only part of the data, so the data stays modified.
        EXPECT_TRUE(memory.IsModified()) << c.kind;
        // Reads back into a separate buffer so memory, still to be saved whole, is not replaced.
        tarno::xdata::XDtMem back(capacity_1m);
        ASSERT_TRUE(data_file_reader(back, mapped, prompt).Read(path.c_str(), true, file_kind_raw, false, out));
        EXPECT_EQ(contents(back), bytes) << c.kind;
        EXPECT_EQ(out.ranges, marks) << c.kind;

        prompt.answers = {answer_no};
        // Answering no writes the whole data; its text must match exactly, and only this save
        // clears the modified flag.
        ASSERT_TRUE(write_data_file(path.c_str(), c.kind, memory, marks, rom_save_settings(), prompt)) << c.kind;
        EXPECT_EQ(read_file(path), c.whole) << c.kind;
        EXPECT_FALSE(memory.IsModified()) << c.kind;
    }
    EXPECT_TRUE(prompt.shown.empty());
}

// A mark reaching past the data's end (one put at the append position, merged with
// the loaded range before it) writes the bytes it holds; marks that hold none fail
// the save with 59395 and leave the old file, and no temporary file, behind.
TEST_F(DataFileTest, MarksPastTheDataAreCutToItAndMarksHoldingNoneFailTheSave)
{
    // 0x30 bytes, so 0x30 is the append position, one past the last byte.
    bytes_t bytes = counting(0x30);
    struct Case {
        const char* what;
        std::vector<rom_range> marks;
        std::vector<rom_range> written; // empty: the save fails
    } cases[] = {
        {"a mark at the append position joins the data", {{0, 0x2F}, {0x30, 0x30}}, {{0, 0x2F}}},
        {"a mark running past the end", {{0x10, 0x1F}, {0x28, 0x40}}, {{0x10, 0x1F}, {0x28, 0x2F}}},
        {"a mark from the end on", {{0x30, 0x30}}, {}},
        {"marks wholly past the end", {{0x40, 0x50}, {0x60, 0x31}}, {}},
    };
    for (const Case& c : cases) {
        for (int kind : {file_kind_srecord, file_kind_intel_hex}) {
            SCOPED_TRACE(std::string(c.what) + (kind == file_kind_srecord ? " (S-record)" : " (Intel HEX)"));
            std::string path = dir.file("marks.img");
            // Old contents are written first so a failed save can be seen to leave them.
            write_file(path, "the old image\r\n");
            memory.Assign(bytes.data(), 0x30);
            // A single edit, so the data stays modified both after a marked save and after a
            // failed one.
            memory.SetAt(0x20, 0x55, true);
            prompt.answers = {answer_yes};
            prompt.shown.clear();
            bool saved = write_data_file(path.c_str(), kind, memory, c.marks, rom_save_settings(), prompt);
            EXPECT_TRUE(memory.IsModified());
            if (c.written.empty()) {
                EXPECT_FALSE(saved);
                EXPECT_EQ(prompt.shown, (std::vector<unsigned>{IDS_SAVE_FAILED}));
                EXPECT_EQ(read_file(path), "the old image\r\n");
                continue;
            }
            ASSERT_TRUE(saved);
            EXPECT_TRUE(prompt.shown.empty());
            tarno::xdata::XDtMem back(capacity_1m);
            ASSERT_TRUE(data_file_reader(back, mapped, prompt).Read(path.c_str(), true, file_kind_raw, false, out));
            EXPECT_EQ(out.ranges, c.written);
            // Each written range must read back as the buffer's own bytes, address by address.
            for (const rom_range& r : c.written)
                for (unsigned i = r.first; i <= r.last; ++i)
                    EXPECT_EQ(back.GetAt(i), memory.GetAt(i)) << i;
        }
    }
    // After all saves, successful and failed, no temporary file is left in the folder.
    EXPECT_EQ(dir.temporary_file(), "");
}

// The start address a file gave is written back with the data, in either format.
TEST_F(DataFileTest, TheStartAddressTravelsFromLoadToSave)
{
    std::string in = dir.file("start.hex");
    // The middle record is type 05, the start address the reader keeps in out.start.
    write_file(in, ":0400100001020304E2\r\n:04000005080061D0BE\r\n:00000001FF\r\n");
    ASSERT_TRUE(reader.Read(in.c_str(), true, file_kind_raw, false, out));
    ASSERT_EQ(out.kind, file_kind_intel_hex);
    rom_save_settings settings;
    settings.start = out.start;
    std::string mot = dir.file("start.mot");
    ASSERT_TRUE(write_data_file(mot.c_str(), file_kind_srecord, memory, {}, settings, prompt));
    std::string text = read_file(mot);
    // The file ends with an S7 record, the S-record form of a 32-bit start address; that line with
    // its CR LF is 16 characters.
    EXPECT_EQ(text.substr(text.size() - 16), "S705080061D0C1\r\n") << text;
    // Raw data has none.
    std::string raw = dir.file("raw.bin");
    write_file(raw, "\x01\x02");
    ASSERT_TRUE(reader.Read(raw.c_str(), false, file_kind_raw, false, out));
    // A raw read leaves no start address present.
    EXPECT_FALSE(out.start.present());
}

TEST_F(DataFileTest, EmptyDataSavesAsAnEmptyFile)
{
    std::string path = dir.file("was-full.bin");
    write_file(path, "old contents");
    // Edits bring the buffer to zero bytes; the raw save must then leave the old file empty rather
    // than keep its old contents.
    memory.InsertByte(0, 1, true);
    memory.DeleteByte(0, true);
    memory.DeleteByte(0, true);
    ASSERT_EQ(memory.GetSize(), 0u);
    ASSERT_TRUE(write_data_file(path.c_str(), file_kind_raw, memory, {}, rom_save_settings(), prompt));
    EXPECT_EQ(read_file(path), "");
    EXPECT_TRUE(prompt.shown.empty());
}

TEST_F(DataFileTest, FailedWritesSayTheyFailedAndKeepTheDataModified)
{
    bytes_t bytes = counting(8);
    memory.Assign(bytes.data(), 8);
    memory.SetAt(1, 0, true);
    // The folder does not exist, so no writer can create the file.
    std::string nowhere = dir.file("no-such-folder\\x.bin");
    for (int kind : {file_kind_raw, file_kind_srecord, file_kind_intel_hex}) {
        prompt.shown.clear();
        EXPECT_FALSE(write_data_file(nowhere.c_str(), kind, memory, {}, rom_save_settings(), prompt)) << kind;
        EXPECT_EQ(prompt.shown, (std::vector<unsigned>{IDS_SAVE_FAILED})) << kind;
        EXPECT_TRUE(memory.IsModified());
    }
    // A read-only target is refused by every writer and keeps its bytes.
    std::string locked = dir.file("locked.rom");
    write_file(locked, "locked");
    // Every writer must fail on a read-only file and keep its contents.
    ASSERT_TRUE(SetFileAttributesA(locked.c_str(), FILE_ATTRIBUTE_READONLY));
    for (int kind : {file_kind_raw, file_kind_srecord, file_kind_intel_hex}) {
        prompt.shown.clear();
        EXPECT_FALSE(write_data_file(locked.c_str(), kind, memory, {}, rom_save_settings(), prompt)) << kind;
        EXPECT_EQ(prompt.shown, (std::vector<unsigned>{IDS_SAVE_FAILED})) << kind;
        EXPECT_EQ(read_file(locked), "locked") << kind;
        EXPECT_TRUE(memory.IsModified());
    }
    // Clears the read-only attribute, since Windows will not delete a read-only file when the
    // temporary folder is removed.
    SetFileAttributesA(locked.c_str(), FILE_ATTRIBUTE_NORMAL);
    // An image of no bytes is refused by the writers; the file it was to replace stays
    // as it was.
    memory.Clear();
    for (int kind : {file_kind_srecord, file_kind_intel_hex}) {
        std::string old_image = dir.file(kind == file_kind_srecord ? "e.mot" : "e.hex");
        write_file(old_image, "the old image\r\n");
        prompt.shown.clear();
        EXPECT_FALSE(write_data_file(old_image.c_str(), kind, memory, {}, rom_save_settings(), prompt));
        EXPECT_EQ(prompt.shown, (std::vector<unsigned>{IDS_SAVE_FAILED}));
        EXPECT_EQ(read_file(old_image), "the old image\r\n") << kind;
    }
    EXPECT_EQ(dir.temporary_file(), "");
}

TEST_F(DataFileTest, MappedFileSavesAsAWholeCopy)
{
    bytes_t bytes = counting(300);
    std::string source = dir.file("source.bin");
    write_file(source, as_text(bytes));
    // The true argument asks for read-only, so the data comes through the mapping, and the save
    // must copy all 300 bytes from it.
    ASSERT_TRUE(reader.ReadRawFile(source.c_str(), true, out));
    std::string copy = dir.file("copy.bin");
    ASSERT_TRUE(write_data_file(copy.c_str(), file_kind_raw, mapped, {}, rom_save_settings(), prompt));
    EXPECT_EQ(read_file(copy), as_text(bytes));
}

// The offset is kept while size plus offset fits the capacity: 0x100 at capacity_1m - 0x100 ends
// exactly at the capacity. At capacity_1m - 0xFF it would end one byte beyond, so 0 is used. With
// 0xFFFFFFFF, a 32-bit sum would wrap to 0xFF and seem to fit, but the expected result is 0.
TEST(SaveOffset, FallsBackToZeroWhenTheDataWouldEndBeyondTheCapacity)
{
    struct {
        unsigned size, offset, capacity, expected;
        bool corrected;
    } cases[] = {
        {0x100, 0x1000, capacity_1m, 0x1000, false},
        {0x100, capacity_1m - 0x100, capacity_1m, capacity_1m - 0x100, false},
        {0x100, capacity_1m - 0xFF, capacity_1m, 0, true},
        {0x100, 0xFFFFFFFF, capacity_1m, 0, true}, // no wrap-around
    };
    for (const auto& c : cases) {
        // Starts the flag at the opposite of the expected value, so the check shows the function
        // set it either way.
        bool corrected = !c.corrected;
        EXPECT_EQ(checked_save_offset(c.size, c.offset, c.capacity, corrected), c.expected);
        EXPECT_EQ(corrected, c.corrected);
    }
}
