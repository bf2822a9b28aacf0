#include "misc/hex_read.h"
#include "misc/intel_hex.h"
#include "misc/mot_hex.h"
#include "misc/text_file_writer.h"
#include "code_paths.h"
#include "test_support.h"
#include "xdata/xdt_mem.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <cstring>
#include <random>

using namespace tarno::misc;
using tarno::xdata::XDtMem;
using testing_support::read_file;
using testing_support::temp_dir;
using testing_support::write_file;
using Ranges = std::vector<rom_range>;

namespace {

std::string bytes_of(const XDtMem& m)
{
    return std::string(reinterpret_cast<const char*>(m.GetData()), m.GetSize());
}

// A buffer holding the given bytes.
struct filled : XDtMem {
    explicit filled(const std::string& bytes, unsigned capacity = 0x1000) : XDtMem(capacity)
    {
        Assign(reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<unsigned>(bytes.size()));
    }
};

std::string sequence(size_t n, unsigned start = 0)
{
    std::string s(n, '\0');
    for (size_t i = 0; i < n; ++i)
        s[i] = static_cast<char>(start + i);
    return s;
}

} // namespace

// ---------------------------------------------------------------- S-record lines

TEST(MotHexParse, ResultCodes)
{
    struct Case {
        const char* line;
        int code;
        uint32_t data_length;
    } cases[] = {
        {"S1130000000102030405060708090A0B0C0D0E0F74", rom_parse_ok, 16},
        {"S1130000000102030405060708090a0b0c0d0e0f74", rom_parse_ok, 16}, // lower-case digits
        {"S206001000AABB84", rom_parse_ok, 2},
        {"S3060100000011E7", rom_parse_ok, 1},
        {"S9030000FC", rom_parse_ok, 0},
        {"S804000000FB", rom_parse_ok, 0},
        {"S70500000000FA", rom_parse_ok, 0},
        // Record counts, as written by common converters: accepted, nothing stored.
        {"S5030001FB", rom_parse_ok, 0},
        {"S604000001FA", rom_parse_ok, 0},
        {"S0030000FC", rom_parse_ok, 0},
        {"", rom_parse_empty, 0},
        {"X", rom_parse_bad_length, 0},
        {"S", rom_parse_bad_length, 0},
        {"X1130000", rom_parse_bad_start, 0},
        {";comment", rom_parse_bad_start, 0},
        {"S4030000FC", rom_parse_bad_type, 0},
        {"SA030000FC", rom_parse_bad_type, 0},
        {"S1", rom_parse_bad_length, 0},
        {"S10", rom_parse_bad_length, 0},
        {"S1130000000102030405060708090A0B0C0D0E0F74 ", rom_parse_bad_length, 0}, // trailing blank
        {"S1130000000102030405060708090A0B0C0D0E0F7", rom_parse_bad_length, 0},
        {"S1130000000102030405060708090A0B0C0D0E0F75", rom_parse_bad_checksum, 0},
        // No data, or no room for address and checksum: refused before anything is read.
        {"S1030000FC", rom_parse_bad_length, 0},
        {"S1020000", rom_parse_bad_length, 0},
        {"S30500000000", rom_parse_bad_length, 0},
        {"S10100", rom_parse_bad_length, 0},
        {"S100", rom_parse_bad_length, 0},
        {"S9020000", rom_parse_bad_length, 0},
    };
    for (const auto& c : cases) {
        CMotHex h;
        EXPECT_EQ(h.ParseLine(c.line), c.code) << c.line;
        EXPECT_EQ(h.GetDataLength(), c.data_length) << c.line;
    }
    CMotHex h;
    EXPECT_EQ(h.ParseLine(nullptr), rom_parse_empty);
}

TEST(MotHexParse, RecordFields)
{
    CMotHex h;
    ASSERT_EQ(h.ParseLine("S206001000AABB84\r\n"), rom_parse_ok);
    EXPECT_EQ(h.GetRecordType(), 2);
    EXPECT_EQ(h.GetCount(), 6u);
    EXPECT_EQ(h.GetAddress(), 0x001000u);
    EXPECT_EQ(h.GetChecksum(), 0x84u);
    EXPECT_EQ(h.GetSum(), 0x7B);
    ASSERT_EQ(h.GetDataLength(), 2u);
    EXPECT_EQ(h.GetRecordData()[0], 0xAA);
    EXPECT_EQ(h.GetRecordData()[1], 0xBB);

    // The header goes to its own buffer, never to the data.
    ASSERT_EQ(h.ParseLine("S00600004844521B"), rom_parse_ok);
    EXPECT_EQ(h.GetDataLength(), 0u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(h.GetHeader())), "HDR");
}

TEST(MotHexParse, NonHexCharactersNeverOverrunTheHeader)
{
    // 'z' reads as 19: the count field "zz" gives 323, more than a header can hold.
    std::string line = "S0zz";
    line += std::string(2 * 323, 'z');
    CMotHex h;
    int code = h.ParseLine(line.c_str());
    EXPECT_TRUE(code == rom_parse_ok || code == rom_parse_bad_checksum);
    EXPECT_EQ(h.GetDataLength(), 0u);
}

// ---------------------------------------------------------------- Intel HEX lines

TEST(IntelHexParse, ResultCodes)
{
    struct Case {
        const char* line;
        int code;
        uint32_t data_length;
    } cases[] = {
        {":0400100001020304E2", rom_parse_ok, 4},
        {":0400100001020304e2", rom_parse_ok, 4},
        {":00000001FF", rom_parse_ok, 0},
        {":0400000300003800C1", rom_parse_ok, 0}, // start segment address
        {":00001000F0", rom_parse_ok, 0},         // a data record without data
        {";any comment", rom_parse_ok, 0},
        {"", rom_parse_empty, 0},
        {"S1130000", rom_parse_bad_start, 0},
        {" :00000001FF", rom_parse_bad_start, 0},
        // Too short for its fields or its count: refused before any field is read.
        {":", rom_parse_bad_length, 0},
        {":10", rom_parse_bad_length, 0},
        {":00000001F", rom_parse_bad_length, 0},
        {":0400100001020304", rom_parse_bad_length, 0},
        {":FF00000000", rom_parse_bad_length, 0},
        // Base records must carry exactly two bytes.
        {":0100000400FB", rom_parse_bad_length, 0},
        {":03000002000000FB", rom_parse_bad_length, 0},
        {":0400100001020304E3", rom_parse_bad_checksum, 0},
    };
    for (const auto& c : cases) {
        CIntelHex h;
        EXPECT_EQ(h.ParseLine(c.line), c.code) << c.line;
        EXPECT_EQ(h.GetDataLength(), c.data_length) << c.line;
    }
}

TEST(IntelHexParse, BasesApplyToLaterRecords)
{
    CIntelHex h;
    ASSERT_EQ(h.ParseLine(":020000040001F9"), rom_parse_ok);
    EXPECT_EQ(h.GetLinearBase(), 1u);
    ASSERT_EQ(h.ParseLine(":01001000559A"), rom_parse_ok);
    EXPECT_EQ(h.GetAddress(), 0x10010u);
    ASSERT_EQ(h.ParseLine(":020000021000EC"), rom_parse_ok);
    EXPECT_EQ(h.GetSegmentBase(), 0x1000u);
    ASSERT_EQ(h.ParseLine(":01001000559A"), rom_parse_ok);
    EXPECT_EQ(h.GetAddress(), 0x10010u + 0x10000u);
}

// ---------------------------------------------------------------- range list

TEST(MergeRange, Table)
{
    struct Case {
        Ranges start;
        rom_range add;
        Ranges want;
    } cases[] = {
        {{}, {0, 0xF}, {{0, 0xF}}},
        {{{0, 0xF}}, {0x10, 0x1F}, {{0, 0x1F}}},
        {{{0, 0x1F}}, {0x30, 0x3F}, {{0, 0x1F}, {0x30, 0x3F}}},
        {{{0x100, 0x10F}}, {0, 0xF}, {{0, 0xF}, {0x100, 0x10F}}},
        {{{0x10, 0x1F}}, {0, 0xF}, {{0, 0x1F}}},
        {{{0, 0x1F}}, {4, 8}, {{0, 0x1F}}},
        {{{4, 8}}, {0, 0x1F}, {{0, 0x1F}}},
        {{{0, 3}, {8, 9}, {20, 30}}, {2, 21}, {{0, 30}}},
        {{{0, 3}, {8, 9}, {20, 30}}, {5, 6}, {{0, 3}, {5, 6}, {8, 9}, {20, 30}}},
        {{{0, 3}, {8, 9}}, {4, 7}, {{0, 9}}},
        {{{0xFFFFFFF0, 0xFFFFFFFF}}, {0xFFFFFFF5, 0xFFFFFFFF}, {{0xFFFFFFF0, 0xFFFFFFFF}}},
        {{{0, 0}}, {0xFFFFFFFF, 0xFFFFFFFF}, {{0, 0}, {0xFFFFFFFF, 0xFFFFFFFF}}},
        {{{5, 6}}, {9, 8}, {{5, 6}}},
    };
    for (const auto& c : cases) {
        Ranges r = c.start;
        merge_range(r, c.add);
        EXPECT_EQ(r, c.want) << c.add.first << "-" << c.add.last;
    }
}

TEST(MergeRange, MatchesTheUnionOfRandomRanges)
{
    std::mt19937 rng(7);
    for (int round = 0; round < 50; ++round) {
        Ranges list, shuffled;
        std::vector<bool> covered(300);
        for (int i = 0; i < 40; ++i) {
            uint32_t first = rng() % 290, last = first + rng() % 10;
            merge_range(list, {first, last});
            shuffled.push_back({first, last});
            for (uint32_t a = first; a <= last; ++a)
                covered[a] = true;
        }
        Ranges want;
        for (uint32_t a = 0; a < covered.size(); ++a)
            if (covered[a]) {
                if (!want.empty() && want.back().last + 1 == a)
                    want.back().last = a;
                else
                    want.push_back({a, a});
            }
        EXPECT_EQ(list, want);
        normalize_ranges(shuffled);
        EXPECT_EQ(shuffled, want);
    }
}

// ---------------------------------------------------------------- loading

TEST(RomLoad, SRecordFileWithHeaderDataAndEnd)
{
    temp_dir dir;
    std::string path = dir.file("a.mot");
    write_file(path, "S00600004844521B\r\n"
                     "S1130000000102030405060708090A0B0C0D0E0F74\r\n"
                     "\r\n\r\n"
                     "S5030001FB\r\n"
                     "S1130010101112131415161718191A1B1C1D1E1F64\n"
                     "S9030000FC\r\n");
    XDtMem m(0x100);
    m.fill_byte = 0xFF;
    CMotHex h;
    EXPECT_EQ(h.Load(path.c_str(), m, false), rom_load_complete);
    EXPECT_EQ(bytes_of(m), sequence(0x20));
    EXPECT_EQ(h.GetRanges(), (Ranges{{0, 0x1F}}));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(h.GetHeader())), "HDR");
}

TEST(RomLoad, RecordAfterAGapLeavesFillBytes)
{
    temp_dir dir;
    std::string path = dir.file("gap.mot");
    write_file(path, "S1058000AABB15\n");
    XDtMem m(0x10000);
    m.fill_byte = 0xFF;
    CMotHex h;
    EXPECT_EQ(h.Load(path.c_str(), m, false), rom_load_complete);
    ASSERT_EQ(m.GetSize(), 0x8002u);
    EXPECT_EQ(bytes_of(m), std::string(0x8000, '\xFF') + "\xAA\xBB");
    EXPECT_EQ(h.GetRanges(), (Ranges{{0x8000, 0x8001}}));
}

TEST(RomLoad, FailuresStopAtTheFirstBadLine)
{
    struct Case {
        std::string text;
        bool intel;
        int result;
        std::string bytes;
    } cases[] = {
        {"S1050000AABB95\n;comment\nS1050002CCDD4F\n", false, rom_load_bad_line, "\xAA\xBB"},
        {"S1050000AABB95\nS4030000FC\n", false, rom_load_bad_line, "\xAA\xBB"},
        {"S1050000AABB95\nS1030002FA\n", false, rom_load_bad_line, "\xAA\xBB"},
        // A zero byte does not hide the rest of the file.
        {std::string("S1050000AABB95\n\0S1050002CCDD4F\n", 31), false, rom_load_bad_line, "\xAA\xBB"},
        {std::string("\0S1050002CCDD4F\n", 16), false, rom_load_bad_line, ""},
        {"S1050000AABB95\nS1050002CCDD4F\n", false, rom_load_complete, "\xAA\xBB\xCC\xDD"},
        {":02000000AABB99\n;comment\n:02000200CCDD53\n", true, rom_load_complete, "\xAA\xBB\xCC\xDD"},
        // Data after the end-of-file record is still read.
        {":02000000AABB99\n:00000001FF\n:02000200CCDD53\n", true, rom_load_complete, "\xAA\xBB\xCC\xDD"},
        {":02000000AABB99\n:02000200CCDD\n", true, rom_load_bad_line, "\xAA\xBB"},
        {"", true, rom_load_complete, ""},
    };
    temp_dir dir;
    for (const auto& c : cases) {
        std::string path = dir.file("f.txt");
        write_file(path, c.text);
        XDtMem m(0x100);
        m.Assign(reinterpret_cast<const unsigned char*>("old"), 3);
        int result = c.intel ? CIntelHex().Load(path.c_str(), m, false) : CMotHex().Load(path.c_str(), m, false);
        EXPECT_EQ(result, c.result) << c.text;
        EXPECT_EQ(bytes_of(m), c.bytes) << c.text;
    }
}

TEST(RomLoad, UnreadableFileLeavesTheDataAlone)
{
    filled m("keep");
    CMotHex h;
    EXPECT_EQ(h.Load("no\\such\\folder\\x.mot", m, false), rom_load_unreadable);
    EXPECT_EQ(bytes_of(m), "keep");
}

TEST(RomLoad, IntelLinearBase)
{
    temp_dir dir;
    std::string path = dir.file("a.hex");
    write_file(path, ":020000040001F9\r\n:0100100055 9A\r\n");
    XDtMem m(0x20000);
    CIntelHex h;
    EXPECT_EQ(h.Load(path.c_str(), m, false), rom_load_bad_line); // the blank breaks the line
    write_file(path, ":020000040001F9\r\n:0100100055" "9A\r\n:00000001FF\r\n");
    CIntelHex h2;
    EXPECT_EQ(h2.Load(path.c_str(), m, false), rom_load_complete);
    ASSERT_EQ(m.GetSize(), 0x10011u);
    EXPECT_EQ(m.GetAt(0x10010), 0x55);
    EXPECT_EQ(h2.GetRanges(), (Ranges{{0x10010, 0x10010}}));
}

TEST(RomLoad, RecordsBeyondTheCapacity)
{
    temp_dir dir;
    std::string path = dir.file("b.mot");
    // Record at 0x10 inside, at 0x110 beyond a capacity of 0x100, and one at 0x1FE
    // straddling the next multiple of the capacity.
    write_file(path, "S1050010AABB85\nS1050110CCDD40\nS10701FE01020304EF\n");
    {
        XDtMem m(0x100);
        CMotHex h;
        EXPECT_EQ(h.Load(path.c_str(), m, false), rom_load_beyond_capacity);
        EXPECT_EQ(m.GetSize(), 0x12u);
        EXPECT_EQ(h.GetRanges(), (Ranges{{0x10, 0x11}}));
    }
    {
        XDtMem m(0x100);
        CMotHex h;
        EXPECT_EQ(h.Load(path.c_str(), m, true), rom_load_beyond_capacity);
        EXPECT_EQ(m.GetSize(), 0x100u);
        EXPECT_EQ(m.GetAt(0x10), 0xCC); // the wrapped record overwrote the first one
        EXPECT_EQ(m.GetAt(0x11), 0xDD);
        EXPECT_EQ(m.GetAt(0xFE), 0x01);
        EXPECT_EQ(m.GetAt(0xFF), 0x02);
        EXPECT_EQ(m.GetAt(0x00), 0x03);
        EXPECT_EQ(m.GetAt(0x01), 0x04);
        EXPECT_EQ(h.GetRanges(), (Ranges{{0, 1}, {0x10, 0x11}, {0xFE, 0xFF}}));
    }
    // A record passing 0xFFFFFFFF counts as beyond the capacity.
    write_file(path, "S307FFFFFFFE1122CA\n");
    XDtMem m(0x100);
    CMotHex h;
    EXPECT_EQ(h.Load(path.c_str(), m, false), rom_load_beyond_capacity);
    EXPECT_EQ(m.GetSize(), 0u);
}

// Both bases together can pass 0xFFFFFFFF before the record's own bytes do: such a
// record lies beyond the capacity, not at the low address the sum wraps to.
TEST(RomLoad, IntelBasesPassingTheTopAreBeyondTheCapacity)
{
    temp_dir dir;
    std::string path = dir.file("top.hex");
    write_file(path, ":02000004FFFFFC\r\n:020000021000EC\r\n:01001000559A\r\n:00000001FF\r\n");
    XDtMem m(0x100);
    CIntelHex h;
    EXPECT_EQ(h.Load(path.c_str(), m, false), rom_load_beyond_capacity);
    EXPECT_EQ(m.GetSize(), 0u);
    EXPECT_TRUE(h.GetRanges().empty());
}

// Records in any order, overlapping or not, give what replacing each record's range
// in turn gives.
TEST(RomLoad, AnyRecordOrderMatchesReplacingEachRange)
{
    std::mt19937 rng(99);
    temp_dir dir;
    std::string path = dir.file("r.hex");
    for (int round = 0; round < 20; ++round) {
        std::string text;
        XDtMem expect(0x400);
        expect.fill_byte = 0xEE;
        expect.Clear();
        for (int i = 0; i < 60; ++i) {
            uint32_t a = rng() % 0x3F0, n = 1 + rng() % 16;
            std::string bytes;
            unsigned sum = n + (a >> 8) + (a & 0xFF);
            char head[16];
            std::snprintf(head, sizeof head, ":%02X%04X00", n, a);
            text += head;
            for (uint32_t k = 0; k < n; ++k) {
                unsigned char b = static_cast<unsigned char>(rng());
                bytes += static_cast<char>(b);
                sum += b;
                std::snprintf(head, sizeof head, "%02X", b);
                text += head;
            }
            std::snprintf(head, sizeof head, "%02X\n", (0 - sum) & 0xFF);
            text += head;
            filled source(bytes, n);
            expect.ReplaceRange(a, a + n - 1, source, false);
        }
        write_file(path, text);
        XDtMem m(0x400);
        m.fill_byte = 0xEE;
        CIntelHex h;
        ASSERT_EQ(h.Load(path.c_str(), m, false), rom_load_complete);
        EXPECT_EQ(bytes_of(m), bytes_of(expect)) << round;
    }
}

// ---------------------------------------------------------------- writing

TEST(MotHexWrite, TwentyBytesAtOffsetZero)
{
    temp_dir dir;
    std::string path = dir.file("w.mot");
    filled m(sequence(20));
    CMotHex w;
    ASSERT_TRUE(w.Write(path.c_str(), "", nullptr, m, 0, true, 0));
    EXPECT_EQ(read_file(path),
              "S00E0000202020202020202020202091\r\n"
              "S214000000000102030405060708090A0B0C0D0E0F73\r\n"
              "S20800001010111213A1\r\n"
              "S804000000FB\r\n");
    // Fill-byte lines are left out while the address still advances.
    std::string data = std::string(16, '\0') + "\x01\x02";
    filled z(data);
    ASSERT_TRUE(w.Write(path.c_str(), "", nullptr, z, 0, false, 0));
    EXPECT_EQ(read_file(path), "S00E0000202020202020202020202091\r\n"
                               "S2060000100102E6\r\n"
                               "S804000000FB\r\n");
}

TEST(MotHexWrite, TitleOffsetAndRanges)
{
    temp_dir dir;
    std::string path = dir.file("t.mot");
    filled m(sequence(40));
    CMotHex w;
    // Cut to 11 characters; Shift_JIS bytes print as unsigned.
    ASSERT_TRUE(w.Write(path.c_str(), "\x82\xa0TITLE-LONGER-THAN-11", nullptr, m, 0x1000000, true, 0));
    std::string text = read_file(path);
    EXPECT_EQ(text.substr(0, 34), "S00E000082A05449544C452D4C4F4E37\r\n");
    EXPECT_NE(text.find("S3150100000000"), std::string::npos);
    EXPECT_EQ(text.find("S2"), std::string::npos);

    // Ranges are cut to the used size, one starting beyond it writes nothing, and
    // neither does first > last.
    Ranges ranges{{2, 3}, {30, 45}, {9, 8}, {40, 41}, {38, 39}};
    ASSERT_TRUE(w.Write(path.c_str(), "T", &ranges, m, 0, true, 0));
    EXPECT_EQ(read_file(path), "S00E000054202020202020202020205D\r\n"
                               "S2060000020203F2\r\n"
                               "S20E00001E1E1F20212223242526277A\r\n"
                               "S206000026262786\r\n"
                               "S804000000FB\r\n");
}

// A start address read from an S7/S8/S9 or a type 03/05 record is written back in
// the record it came in, and as S7 or type 05 in the other format; a start record
// holding 0 counts as none, and the files then end as they always did.
TEST(RomStart, ReadAndWrittenBackInEachFormat)
{
    temp_dir dir;
    const rom_start none;
    struct Case {
        bool intel; // the format read
        const char* start_line;
        rom_start start;
        const char* srecord_end;  // the end of an S-record file written with it
        const char* intel_end;    // the end of an Intel HEX file written with it
    } cases[] = {
        {false, "S705080061D0C1", {rom_start_record::s7, 0x080061D0}, "S705080061D0C1\r\n",
         ":04000005080061D0BE\r\n:00000001FF\r\n"},
        {false, "S8040100C436", {rom_start_record::s8, 0x0100C4}, "S8040100C436\r\n",
         ":04000005000100C432\r\n:00000001FF\r\n"},
        {false, "S9031234B6", {rom_start_record::s9, 0x1234}, "S9031234B6\r\n",
         ":0400000500001234B1\r\n:00000001FF\r\n"},
        {false, "S9030000FC", none, "S804000000FB\r\n", ":00000001FF\r\n"},
        {true, ":04000003100000C425", {rom_start_record::intel_segment, 0x100000C4}, "S705000100C435\r\n",
         ":04000003100000C425\r\n:00000001FF\r\n"},
        {true, ":04000005080061D0BE", {rom_start_record::intel_linear, 0x080061D0}, "S705080061D0C1\r\n",
         ":04000005080061D0BE\r\n:00000001FF\r\n"},
        {true, ":0400000500000000F7", none, "S804000000FB\r\n", ":00000001FF\r\n"},
        {true, ":0400000300000000F9", none, "S804000000FB\r\n", ":00000001FF\r\n"},
    };
    for (const Case& c : cases) {
        const std::string data_line = c.intel ? ":0400100001020304E2" : "S107001001020304DE";
        // The whole parse of one line, and a load (the record path) of a file.
        CMotHex mot_line;
        CIntelHex intel_line;
        CRomData& line_reader = c.intel ? static_cast<CRomData&>(intel_line) : mot_line;
        ASSERT_EQ(line_reader.ParseLine(c.start_line), rom_parse_ok) << c.start_line;
        EXPECT_TRUE(line_reader.GetStart() == c.start) << c.start_line;

        std::string in = dir.file("in.img");
        write_file(in, data_line + "\r\n" + c.start_line + "\r\n");
        XDtMem m(0x100);
        CMotHex mot;
        CIntelHex intel;
        CRomData& reader = c.intel ? static_cast<CRomData&>(intel) : mot;
        ASSERT_EQ(reader.Load(in.c_str(), m, false), rom_load_complete) << c.start_line;
        EXPECT_TRUE(reader.GetStart() == c.start) << c.start_line;

        for (bool as_intel : {false, true}) {
            CMotHex mot_out;
            CIntelHex intel_out;
            CRomData& writer = as_intel ? static_cast<CRomData&>(intel_out) : mot_out;
            writer.SetStart(reader.GetStart());
            std::string out = dir.file("out.img");
            ASSERT_TRUE(writer.Write(out.c_str(), "", nullptr, m, 0, false, 0));
            const std::string text = read_file(out);
            const std::string data = as_intel ? ":0400100001020304E2\r\n" : "S20800001001020304DD\r\n";
            const size_t at = text.find(data);
            ASSERT_NE(at, std::string::npos) << text;
            EXPECT_EQ(text.substr(at + data.size()), as_intel ? c.intel_end : c.srecord_end) << c.start_line;
        }
    }
    // Each load starts without a start address.
    std::string plain = dir.file("plain.mot");
    write_file(plain, "S107001001020304DE\r\n");
    XDtMem m(0x100);
    CMotHex reader;
    reader.SetStart({rom_start_record::s7, 0x1000});
    ASSERT_EQ(reader.Load(plain.c_str(), m, false), rom_load_complete);
    EXPECT_FALSE(reader.GetStart().present());
}

TEST(RomWrite, FailuresReturnFalse)
{
    temp_dir dir;
    XDtMem empty(0x10);
    filled m("abc");
    CMotHex mot;
    CIntelHex intel;
    std::string path = dir.file("e.mot");
    EXPECT_FALSE(mot.Write(path.c_str(), "", nullptr, empty, 0, true, 0));
    EXPECT_FALSE(intel.Write(path.c_str(), nullptr, nullptr, empty, 0, true, 0));
    EXPECT_TRUE(read_file(path).empty());
    // Ranges that hold no byte of the data leave nothing to write: no file either.
    const Ranges past_the_end{{3, 3}, {8, 20}, {2, 1}};
    EXPECT_FALSE(mot.Write(path.c_str(), "", &past_the_end, m, 0, true, 0));
    EXPECT_FALSE(intel.Write(path.c_str(), nullptr, &past_the_end, m, 0, true, 0));
    EXPECT_TRUE(read_file(path).empty());
    EXPECT_FALSE(mot.Write(dir.file("no\\such\\x.mot").c_str(), "", nullptr, m, 0, true, 0));
    EXPECT_FALSE(intel.Write(dir.file("no\\such\\x.hex").c_str(), nullptr, nullptr, m, 0, true, 0));
    // A device that refuses every write (the Linux /dev/full seen through Wine's Z: drive).
    FILE* probe = std::fopen("Z:\\dev\\full", "wb");
    if (probe) {
        std::fclose(probe);
        filled big(sequence(3000), 0x1000);
        EXPECT_FALSE(mot.Write("Z:\\dev\\full", "", nullptr, big, 0, true, 0));
        EXPECT_FALSE(intel.Write("Z:\\dev\\full", nullptr, nullptr, big, 0, true, 0));
    }
}

// Addresses past 0xFFFFFFFF would wrap to 0 (Intel HEX) or give a record that no
// reader can place (S-records): such an image is refused, not written wrong.
TEST(RomWrite, AddressesPastTheTopAreRefused)
{
    temp_dir dir;
    filled m(sequence(32));
    CMotHex mot;
    CIntelHex intel;
    const Ranges tail{{16, 31}};
    struct Case {
        const char* what;
        uint32_t offset;
        const Ranges* ranges;
        bool fits;
    } cases[] = {
        {"whole data ending at the top", 0xFFFFFFE0u, nullptr, true},
        {"whole data one past the top", 0xFFFFFFE1u, nullptr, false},
        {"chosen range ending at the top", 0xFFFFFFE0u, &tail, true},
        {"chosen range past the top", 0xFFFFFFF0u, &tail, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (CRomData* writer : {static_cast<CRomData*>(&mot), static_cast<CRomData*>(&intel)}) {
            std::string path = dir.file("top.img");
            write_file(path, "old");
            EXPECT_EQ(writer->Write(path.c_str(), "", c.ranges, m, c.offset, true, 0), c.fits);
            if (!c.fits) {
                EXPECT_EQ(read_file(path), "old");
                continue;
            }
            // What was written reads back at the same addresses, masked into the buffer.
            XDtMem back(0x100);
            CMotHex mot_reader;
            CIntelHex intel_reader;
            CRomData& reader = writer == &mot ? static_cast<CRomData&>(mot_reader) : intel_reader;
            EXPECT_EQ(reader.Load(path.c_str(), back, true), rom_load_beyond_capacity);
            uint32_t first = c.ranges ? (*c.ranges)[0].first : 0;
            EXPECT_EQ(reader.GetRanges(), (Ranges{{(c.offset + first) & 0xFF, 0xFF}}));
        }
    }
}

TEST(IntelHexWrite, BelowOneMegabyteUsesSegmentRecords)
{
    temp_dir dir;
    std::string path = dir.file("w.hex");
    filled m(sequence(20));
    CIntelHex w;
    ASSERT_TRUE(w.Write(path.c_str(), nullptr, nullptr, m, 0, true, 0));
    EXPECT_EQ(read_file(path), ":10000000000102030405060708090A0B0C0D0E0F78\r\n"
                               ":0400100010111213A6\r\n"
                               ":00000001FF\r\n");
    // Offset 0x1FFF8: records are cut at 16-byte boundaries, a segment record
    // announces 0x20000.
    ASSERT_TRUE(w.Write(path.c_str(), nullptr, nullptr, m, 0x1FFF8, true, 0));
    EXPECT_EQ(read_file(path), ":020000021000EC\r\n"
                               ":08FFF8000001020304050607E5\r\n"
                               ":020000022000DC\r\n"
                               ":0C00000008090A0B0C0D0E0F1011121352\r\n"
                               ":00000001FF\r\n");
}

TEST(IntelHexWrite, AtOneMegabyteAndAboveAZeroSegmentThenTheLinearBase)
{
    temp_dir dir;
    std::string path = dir.file("w.hex");
    filled m(sequence(20));
    CIntelHex w;
    ASSERT_TRUE(w.Write(path.c_str(), nullptr, nullptr, m, 0x150000, true, 0));
    EXPECT_EQ(read_file(path), ":020000020000FC\r\n"
                               ":020000040015E5\r\n"
                               ":10000000000102030405060708090A0B0C0D0E0F78\r\n"
                               ":0400100010111213A6\r\n"
                               ":00000001FF\r\n");
    XDtMem back(0x200000);
    CIntelHex r;
    ASSERT_EQ(r.Load(path.c_str(), back, false), rom_load_complete);
    EXPECT_EQ(back.GetSize(), 0x150014u);
    EXPECT_EQ(back.GetAt(0x150000), 0x00);
    EXPECT_EQ(back.GetAt(0x150013), 0x13);
    EXPECT_EQ(r.GetRanges(), (Ranges{{0x150000, 0x150013}}));
}

// Written files read back exactly, over ranges that cross every kind of boundary.
TEST(RomWrite, RoundTrips)
{
    temp_dir dir;
    std::mt19937 rng(5);
    const uint32_t size = 0x30000;
    std::string data(size, '\0');
    for (auto& c : data)
        c = static_cast<char>(rng() % 3 == 0 ? 0xFF : rng());
    filled m(data, size);
    struct Case {
        uint32_t offset;
        Ranges ranges;
    } cases[] = {
        {0, {{0, size - 1}}},
        {0x0F0000, {{0x3, 0x10}, {0xFFF0, 0x10010}, {0x1FFFF, 0x2FFFF}}},
        {0x0FFFF7, {{0, 0x20000}}},
        {0x1000000 - 0x100, {{5, 0x200}}},
        {0x1FFFFF3, {{0, 0x1234}, {0x2000, 0x2000}}},
    };
    for (const auto& c : cases) {
        for (bool write_all : {true, false}) {
            for (int format = 0; format < 2; ++format) {
                CMotHex mot;
                CIntelHex intel;
                CRomData& writer = format ? static_cast<CRomData&>(intel) : mot;
                std::string path = dir.file(format ? "rt.hex" : "rt.mot");
                ASSERT_TRUE(writer.Write(path.c_str(), "round", &c.ranges, m, c.offset, write_all, 0xFF));
                XDtMem back(c.offset + size + 16);
                back.fill_byte = 0xFF;
                CMotHex mot_in;
                CIntelHex intel_in;
                CRomData& reader = format ? static_cast<CRomData&>(intel_in) : mot_in;
                ASSERT_EQ(reader.Load(path.c_str(), back, false), rom_load_complete) << format;
                for (const rom_range& r : c.ranges) {
                    const unsigned char* got = back.GetData() + c.offset + r.first;
                    EXPECT_EQ(std::memcmp(got, m.GetData() + r.first, r.last - r.first + 1), 0)
                        << "format " << format << " offset " << c.offset << " range " << r.first;
                }
                if (write_all) {
                    Ranges want;
                    for (const rom_range& r : c.ranges)
                        merge_range(want, {c.offset + r.first, c.offset + r.last});
                    EXPECT_EQ(reader.GetRanges(), want) << format;
                }
            }
        }
    }
}

// Files larger than the reader's chunks, with either line end, and a Ctrl-Z ending
// the text as the runtime's text mode would.
TEST(RomLoad, LargeFilesAndTextEnd)
{
    temp_dir dir;
    std::mt19937 rng(11);
    std::string data(0x110000, '\0');
    for (auto& c : data)
        c = static_cast<char>(rng());
    filled m(data, 0x110000);
    std::string path = dir.file("big.mot");
    CMotHex writer;
    ASSERT_TRUE(writer.Write(path.c_str(), "big", nullptr, m, 0, true, 0));
    std::string crlf = read_file(path);
    ASSERT_GT(crlf.size(), 3u << 20);
    std::string lf;
    for (char c : crlf)
        if (c != '\r')
            lf += c;
    for (const std::string& text : {crlf, lf, "\n\n" + lf, crlf + "\x1A" + "garbage\r\n"}) {
        write_file(path, text);
        XDtMem back(0x110000);
        CMotHex reader;
        ASSERT_EQ(reader.Load(path.c_str(), back, false), rom_load_complete);
        EXPECT_TRUE(back.IsEqual(m));
        EXPECT_EQ(reader.GetRanges(), (Ranges{{0, 0x10FFFF}}));
    }
}

// Ranges in descending order: from 0x100000 back below it, both bases return to zero
// and the segment of the lower address is announced before its data.
TEST(IntelHexWrite, BackBelowOneMegabyte)
{
    temp_dir dir;
    std::string path = dir.file("d.hex");
    filled m(sequence(0x20));
    Ranges ranges{{0x10, 0x11}, {0, 1}};
    CIntelHex w;
    ASSERT_TRUE(w.Write(path.c_str(), nullptr, &ranges, m, 0xFFFF0, true, 0));
    EXPECT_EQ(read_file(path), ":020000020000FC\r\n"
                               ":020000040010EA\r\n"
                               ":020000001011DD\r\n"
                               ":020000040000FA\r\n"
                               ":020000020000FC\r\n"
                               ":02000002F0000C\r\n"
                               ":02FFF00000010E\r\n"
                               ":00000001FF\r\n");
    XDtMem back(0x100100);
    CIntelHex r;
    ASSERT_EQ(r.Load(path.c_str(), back, false), rom_load_complete);
    EXPECT_EQ(r.GetRanges(), (Ranges{{0xFFFF0, 0xFFFF1}, {0x100000, 0x100001}}));
    EXPECT_EQ(back.GetAt(0x100000), 0x10);
    EXPECT_EQ(back.GetAt(0xFFFF1), 0x01);
}

namespace {

// A record line with its checksum. S-records: type digit, address of 2 to 4 bytes.
std::string srec_line(char type, uint32_t address, int address_bytes, const std::string& data)
{
    std::string bytes(1, static_cast<char>(address_bytes + data.size() + 1));
    for (int i = address_bytes - 1; i >= 0; --i)
        bytes += static_cast<char>(address >> (8 * i));
    bytes += data;
    unsigned sum = 0;
    char hex[3];
    std::string line = std::string("S") + type;
    for (char c : bytes) {
        sum += static_cast<unsigned char>(c);
        std::snprintf(hex, sizeof hex, "%02X", static_cast<unsigned char>(c));
        line += hex;
    }
    std::snprintf(hex, sizeof hex, "%02X", ~sum & 0xFF);
    return line + hex;
}

std::string ihex_line(uint32_t offset, const std::string& data)
{
    std::string bytes(1, static_cast<char>(data.size()));
    bytes += static_cast<char>(offset >> 8);
    bytes += static_cast<char>(offset);
    bytes += '\0';
    bytes += data;
    unsigned sum = 0;
    char hex[3];
    std::string line = ":";
    for (char c : bytes) {
        sum += static_cast<unsigned char>(c);
        std::snprintf(hex, sizeof hex, "%02X", static_cast<unsigned char>(c));
        line += hex;
    }
    std::snprintf(hex, sizeof hex, "%02X", (0 - sum) & 0xFF);
    return line + hex;
}

// Header lines (no data) that fill the text up to `size` characters.
std::string srec_padding(size_t size)
{
    const std::string line = srec_line('0', 0, 2, "pad") + "\r\n";
    std::string text;
    while (text.size() + line.size() <= size)
        text += line;
    return text;
}

} // namespace

// Files without line ends (erased or zero-filled images) and lines longer than any
// record: decided from their start, the rest skipped, whatever the file's size; a
// record of the longest legal form is read whole even across the reader's chunks.
TEST(RomLoad, LinelessAndOverlongLines)
{
    const std::string s3_longest = srec_line('3', 0x20, 4, std::string(250, '\x5A'));
    const std::string ihex_longest = ihex_line(0x40, std::string(255, '\x6B'));
    ASSERT_EQ(s3_longest.size(), 514u);
    ASSERT_EQ(ihex_longest.size(), 521u);
    const std::string head = srec_padding(0x10000 - 300); // the next line straddles the first chunk
    const std::string s_first = srec_line('1', 0, 2, "\xAA\xBB");
    const std::string i_first = ihex_line(0, "\xAA\xBB");
    struct Case {
        const char* name;
        bool intel;
        std::string text;
        int result;
        uint32_t size;             // used size after the load
        std::vector<rom_range> ranges;
    } cases[] = {
        {"erased image as S-records", false, std::string(3 << 20, '\xFF'), rom_load_bad_line, 0, {}},
        {"erased image as Intel HEX", true, std::string(3 << 20, '\xFF'), rom_load_bad_line, 0, {}},
        {"zero-filled image", false, std::string(3 << 20, '\0'), rom_load_bad_line, 0, {}},
        {"zero-filled image as Intel HEX", true, std::string(3 << 20, '\0'), rom_load_bad_line, 0, {}},
        {"S-record followed by an endless line", false, s_first + "\n" + "S1" + std::string(200000, '0'),
         rom_load_bad_line, 2, {{0, 1}}},
        {"S-record one character too long", false, s_first + "\n" + s3_longest + "0\n", rom_load_bad_line, 2,
         {{0, 1}}},
        {"longest S-record across the first chunk", false, head + s3_longest + "\r\n" + s_first + "\r\n",
         rom_load_complete, 0x11A, {{0, 1}, {0x20, 0x119}}},
        {"longest S-record at the end without a line end", false, head + s3_longest, rom_load_complete, 0x11A,
         {{0x20, 0x119}}},
        {"long Intel HEX comment across chunks", true,
         i_first + "\n;" + std::string(3 << 20, 'c') + "\n" + ihex_longest + "\n", rom_load_complete, 0x13F,
         {{0, 1}, {0x40, 0x13E}}},
        {"Intel HEX comment without an end", true, i_first + "\n;" + std::string(200000, 'c'), rom_load_complete,
         2, {{0, 1}}},
        {"Intel HEX record with characters after it", true, ihex_longest + std::string(200000, '7') + "\n" + i_first,
         rom_load_complete, 0x13F, {{0, 1}, {0x40, 0x13E}}},
        {"Intel HEX record ended by Ctrl-Z", true, ihex_longest + std::string(200000, '7') + "\x1A" + "\xFF\xFF",
         rom_load_complete, 0x13F, {{0x40, 0x13E}}},
        {"Intel HEX record with a zero byte far behind it", true,
         i_first + "\n" + ihex_longest + std::string(150000, '7') + std::string(1, '\0') + "7\n", rom_load_bad_line, 2,
         {{0, 1}}},
        {"Intel HEX overlong line of no record", true, i_first + "\n:" + std::string(200000, 'F'), rom_load_bad_line,
         2, {{0, 1}}},
    };
    temp_dir dir;
    std::string path = dir.file("image.bin");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        write_file(path, c.text);
        XDtMem m(0x1000);
        m.fill_byte = 0xEE;
        CIntelHex intel;
        CMotHex mot;
        CRomData& reader = c.intel ? static_cast<CRomData&>(intel) : mot;
        EXPECT_EQ(reader.Load(path.c_str(), m, false), c.result);
        EXPECT_EQ(m.GetSize(), c.size);
        EXPECT_EQ(reader.GetRanges(), c.ranges);
        if (c.size >= 0x13F && c.intel) {
            EXPECT_EQ(bytes_of(m).substr(0x40), std::string(255, '\x6B'));
        }
        if (c.size >= 0x11A && !c.intel) {
            EXPECT_EQ(bytes_of(m).substr(0x20, 250), std::string(250, '\x5A'));
        }
    }
}

// Images whose text outgrows the writer's buffer are written by a second thread
// while the next buffer fills: every code path writes the same text, it reads back
// as the image, and a device that refuses writes still makes the write fail.
TEST(RomWrite, LargeImagesOnEveryCodePath)
{
    temp_dir dir;
    std::mt19937 rng(17);
    const uint32_t size = 0x300000 + 7; // over 8 MiB of text, ending in a short record
    std::string data(size, '\0');
    for (auto& c : data)
        c = static_cast<char>(rng() % 4 == 0 ? 0xFF : rng());
    // Erased blocks, some across 64 KiB boundaries: whole lines of the fill byte
    // are left out unless everything is written.
    for (uint32_t at = 0; at + 0x30000 < size; at += 0x30000) {
        const uint32_t first = at + rng() % 0x10000, length = rng() % 0x28000;
        std::fill(data.begin() + first, data.begin() + first + length, '\xFF');
    }
    filled m(data, size);
    const Ranges ranges = {{3, 0x1000A}, {0x20000, size - 1}};
    for (int format = 0; format < 2; ++format) {
        std::string first_text[2];
        // The writers have two paths: portable, and SSE2 where present.
        for (const auto& path : {testing_support::code_paths[0], testing_support::code_paths[3]}) {
            testing_support::code_path_scope scope(path);
            CMotHex mot;
            CIntelHex intel;
            CRomData& writer = format ? static_cast<CRomData&>(intel) : mot;
            std::string file = dir.file(format ? "large.hex" : "large.mot");
            for (bool write_all : {true, false}) {
                ASSERT_TRUE(writer.Write(file.c_str(), "large", write_all ? nullptr : &ranges, m, 0x100, write_all,
                                         0xFF))
                    << path.name;
                std::string text = read_file(file);
                if (first_text[write_all].empty())
                    first_text[write_all] = text;
                ASSERT_TRUE(text == first_text[write_all]) << path.name << " format " << format << " " << write_all;
                if (write_all) {
                    ASSERT_GT(text.size(), 8u << 20);
                }
                XDtMem back(size + 0x100);
                back.fill_byte = 0xFF;
                CMotHex mot_in;
                CIntelHex intel_in;
                CRomData& reader = format ? static_cast<CRomData&>(intel_in) : mot_in;
                ASSERT_EQ(reader.Load(file.c_str(), back, false), rom_load_complete);
                const Ranges& written = write_all ? Ranges{{0, size - 1}} : ranges;
                for (const rom_range& r : written)
                    ASSERT_EQ(std::memcmp(back.GetData() + 0x100 + r.first, m.GetData() + r.first,
                                          r.last - r.first + 1),
                              0)
                        << path.name << " format " << format << " range " << r.first;
            }
            FILE* probe = std::fopen("Z:\\dev\\full", "wb");
            if (probe) {
                std::fclose(probe);
                EXPECT_FALSE(writer.Write("Z:\\dev\\full", "", nullptr, m, 0, true, 0)) << path.name;
            }
        }
    }
}

// The vector reader against the portable one: digit pairs of any characters (sums
// above 255 for non-hex ones included) at every count and alignment, line ends
// anywhere, and the Ctrl-Z that ends the text.
TEST(HexReader, VectorFormAgreesWithThePortableForm)
{
    const hex_reader& portable = portable_hex_reader();
    const hex_reader& best = choose_hex_reader();
    std::mt19937 rng(41);
    const char digits[] = "0123456789ABCDEFabcdef";
    for (int round = 0; round < 3000; ++round) {
        std::string text(700, '\0');
        bool any_char = round % 3 == 0;
        for (auto& c : text)
            c = any_char ? static_cast<char>(rng()) : digits[rng() % 22];
        size_t offset = rng() % 64;
        uint32_t count = rng() % 301;
        const unsigned char* p = reinterpret_cast<const unsigned char*>(text.data()) + offset;
        std::vector<unsigned char> a(count + 8, 0xEE), b(count + 8, 0xEE);
        ASSERT_EQ(best.decode(p, count, b.data()), portable.decode(p, count, a.data())) << count;
        ASSERT_EQ(a, b) << count;

        // A line end (CR, LF or zero) somewhere, followed by padding.
        std::string line(600, 'A');
        size_t at = rng() % 560;
        line[at] = "\r\n"[rng() % 3 % 2];
        if (rng() % 3 == 0)
            line[at] = '\0';
        ASSERT_EQ(best.line_end(line.data() + offset % 8), portable.line_end(line.data() + offset % 8));
        size_t z = rng() % 600;
        line[z] = 0x1A;
        size_t n = rng() % 600;
        ASSERT_EQ(best.before_text_end(line.data(), n), portable.before_text_end(line.data(), n)) << n;
    }
}

namespace {

// One load of the file by a new reader of the format into a new buffer.
struct image_load {
    int result = 0;
    Ranges ranges;
    std::string data;
};

image_load load_image(const std::string& path, bool intel, uint32_t capacity, uint8_t fill_byte, size_t read_size,
                      bool mask)
{
    XDtMem m(capacity);
    m.fill_byte = fill_byte;
    CMotHex mot;
    CIntelHex hex;
    CRomData& reader = intel ? static_cast<CRomData&>(hex) : mot;
    reader.SetReadSize(read_size);
    image_load load;
    load.result = reader.Load(path.c_str(), m, mask);
    load.ranges = reader.GetRanges();
    load.data = bytes_of(m);
    return load;
}

// One record line with a correct checksum: an S1 line (address in 4 digits) or an
// Intel HEX line of the given type. odd, when given, replaces the digits of the
// second data byte; the checksum counts it as the reader values its characters.
std::string record_line(bool intel, int type, uint32_t address, const std::string& bytes, const char* odd = nullptr)
{
    std::vector<std::string> pairs;
    auto hex2 = [](unsigned v) {
        char b[3];
        std::snprintf(b, sizeof b, "%02X", v & 0xFF);
        return std::string(b);
    };
    uint32_t sum = 0;
    auto add = [&](const std::string& pair) {
        pairs.push_back(pair);
        sum += rom_hex_digit(static_cast<unsigned char>(pair[0])) * 16 + rom_hex_digit(static_cast<unsigned char>(pair[1]));
    };
    add(hex2(static_cast<unsigned>(bytes.size() + (intel ? 0 : 3))));
    add(hex2(address >> 8));
    add(hex2(address));
    if (intel)
        add(hex2(type));
    for (size_t i = 0; i < bytes.size(); ++i)
        add(i == 1 && odd ? std::string(odd) : hex2(static_cast<unsigned char>(bytes[i])));
    std::string line = intel ? ":" : "S" + std::to_string(type);
    for (const auto& p : pairs)
        line += p;
    return line + hex2(intel ? 0 - sum : ~sum) + "\r\n";
}

} // namespace

// Files that exercise every rule of the loader give the same result, ranges and
// data on every code path and with any read size.
TEST(RomLoad, EveryCodePathLoadsTheSame)
{
    temp_dir dir;
    std::mt19937 rng(43);
    std::string big_mot;
    {
        std::string data(0x9000, '\0');
        for (auto& c : data)
            c = static_cast<char>(rng());
        filled m(data, 0x9000);
        CMotHex w;
        std::string path = dir.file("w.mot");
        ASSERT_TRUE(w.Write(path.c_str(), "t", nullptr, m, 0x100, true, 0));
        big_mot = read_file(path);
    }
    const std::string data16 = sequence(16);
    struct Case {
        bool intel;
        std::string text;
    } cases[] = {
        {false, big_mot}, // past the capacity: dropped, or wrapped with the mask
        {false, big_mot.substr(0, big_mot.size() / 2) + "S1130000G0000000000000000000000000000000EC\r\n"},
        // Overlapping records, a gap, records that continue each other, digits in
        // either case and pairs of characters that are not hex digits.
        {false, record_line(false, 1, 0x10, data16) + record_line(false, 1, 0x08, std::string(16, '\xFF')) +
                    record_line(false, 1, 0x30, data16) + record_line(false, 1, 0x40, data16, "zz") +
                    record_line(false, 1, 0x50, data16, "aB") + "S9030000FC\r\n"},
        // A zero byte inside a line; a Ctrl-Z ending the text.
        {false, record_line(false, 1, 0, data16) + record_line(false, 1, 0x10, data16).replace(6, 1, 1, '\0')},
        {false, record_line(false, 1, 0, data16) + "\x1A" + "garbage"},
        // An overlong comment line is skipped, the records around it load.
        {true, record_line(true, 0, 0x10, data16) + ";" + std::string(3000, 'x') + "\r\n" +
                   record_line(true, 2, 0, std::string("\x10\x00", 2)) + record_line(true, 0, 0, data16, "q1") +
                   ":00000001FF\r\n"},
        {true, record_line(true, 0, 0xFFF8, data16) + record_line(true, 4, 0, std::string("\x00\x01", 2)) +
                   record_line(true, 0, 0, data16)},
    };
    for (size_t k = 0; k < sizeof cases / sizeof cases[0]; ++k) {
        const Case& c = cases[k];
        std::string path = dir.file(c.intel ? "l.hex" : "l.mot");
        write_file(path, c.text);
        // The first load of each mask setting is what every other load must give.
        image_load first[2];
        bool done[2] = {false, false};
        for (const auto& code_path : testing_support::code_paths) {
            testing_support::code_path_scope scope(code_path);
            for (size_t read_size : {size_t(0), size_t(7), size_t(100)}) {
                for (bool mask : {false, true}) {
                    const image_load now = load_image(path, c.intel, 0x8000, 0xFF, read_size, mask);
                    image_load& want = first[mask];
                    if (!done[mask]) {
                        want = now;
                        done[mask] = true;
                        continue;
                    }
                    EXPECT_EQ(now.result, want.result) << "case " << k << " " << code_path.name << " " << read_size;
                    EXPECT_EQ(now.ranges, want.ranges) << "case " << k << " " << code_path.name << " " << read_size;
                    EXPECT_TRUE(now.data == want.data) << "case " << k << " " << code_path.name << " " << read_size;
                }
            }
        }
    }
}

namespace {

// A record whose count field is "OO", the largest the digit rule reads (408): an
// Intel HEX data record at the offset, or an S1 record at the address, every data
// byte `byte`.
std::string largest_count_line(bool intel, uint32_t address, char byte)
{
    const uint32_t n = rom_largest_count, data = intel ? n : n - 3;
    uint32_t sum = n + (address >> 8 & 0xFF) + (address & 0xFF) + data * static_cast<unsigned char>(byte);
    char text[16];
    std::snprintf(text, sizeof text, intel ? ":OO%04X00" : "S1OO%04X", address & 0xFFFF);
    std::string line = text;
    std::snprintf(text, sizeof text, "%02X", static_cast<unsigned char>(byte));
    for (uint32_t i = 0; i < data; ++i)
        line += text;
    std::snprintf(text, sizeof text, "%02X", (intel ? 0 - sum : ~sum) & 0xFF);
    return line + text;
}

// Lines that fill the text up to `size` characters and store nothing.
std::string padding(bool intel, size_t size)
{
    return intel ? std::string(size - 2, ';') + "\r\n" : srec_padding(size);
}

} // namespace

// A count of letters reads past 255 (OO is 408), and a record of such a count that
// holds what it says is read (its checksum decides): wherever the reads cut the file,
// the same record loads, and a line one character longer is refused. A run of
// records gathered for the end of the data near its limit takes such a record too.
TEST(RomLoad, TheLargestCountReadsAlikeWhereverTheReadsCutIt)
{
    const std::string head_s = padding(false, 0x10000 - 300), head_i = padding(true, 0x10000 - 300);
    const std::string s_line = largest_count_line(false, 0x20, '\x22');
    const std::string i_line = largest_count_line(true, 0x20, '\x22');
    ASSERT_EQ(s_line.size(), 820u);
    ASSERT_EQ(i_line.size(), 827u);
    // 0x3FFF0 bytes in 16-byte records, then one of the largest count right after them.
    std::string run;
    for (uint32_t at = 0; at < 0x3FFF0; at += 16) {
        if (at % 0x10000 == 0)
            run += record_line(true, 4, 0, std::string(1, '\0') + static_cast<char>(at >> 16));
        run += record_line(true, 0, at & 0xFFFF, std::string(16, static_cast<char>(at >> 4)));
    }
    const std::string run_end = largest_count_line(true, 0xFFF0, '\x33');
    struct Case {
        const char* name;
        bool intel;
        std::string text;
        int result;
        Ranges ranges;
    } cases[] = {
        {"S-record in a small file", false, s_line + "\r\n", rom_load_complete, {{0x20, 0x20 + 404}}},
        {"S-record across the first read", false, head_s + s_line + "\r\n", rom_load_complete, {{0x20, 0x20 + 404}}},
        {"S-record at the end without a line end", false, head_s + s_line, rom_load_complete, {{0x20, 0x20 + 404}}},
        {"S-record one character longer", false, head_s + s_line + "0\r\n", rom_load_bad_line, {}},
        {"Intel HEX in a small file", true, i_line + "\r\n", rom_load_complete, {{0x20, 0x20 + 407}}},
        {"Intel HEX across the first read", true, head_i + i_line + "\r\n", rom_load_complete, {{0x20, 0x20 + 407}}},
        {"Intel HEX with characters after it", true, head_i + i_line + std::string(5000, '7') + "\r\n",
         rom_load_complete, {{0x20, 0x20 + 407}}},
        {"Intel HEX one pair short", true, head_i + i_line.substr(0, 825) + "\r\n", rom_load_bad_line, {}},
        {"after a run of records near the gathering limit", true, run + run_end + "\r\n", rom_load_complete,
         {{0, 0x3FFF0 + 407}}},
    };
    temp_dir dir;
    const std::string path = dir.file("image.txt");
    for (const Case& c : cases) {
        write_file(path, c.text);
        for (size_t read_size : {size_t(0), size_t(38), size_t(521), size_t(1000)}) {
            SCOPED_TRACE(std::string(c.name) + ", reads of " + std::to_string(read_size));
            const image_load load = load_image(path, c.intel, 0x80000, 0xEE, read_size, false);
            EXPECT_EQ(load.result, c.result);
            EXPECT_EQ(load.ranges, c.ranges);
            if (c.ranges.empty())
                continue;
            const uint32_t first = c.ranges.back().last + 1 - (c.intel ? 408 : 405);
            ASSERT_EQ(load.data.size(), c.ranges.back().last + 1);
            EXPECT_EQ(load.data.substr(first), std::string(c.intel ? 408 : 405, first == 0x20 ? '\x22' : '\x33'));
            if (first != 0x20) {
                EXPECT_EQ(load.data[0], '\0');
                EXPECT_EQ(load.data[first - 1], '\xFE');
            }
        }
    }
}

// Loading parses well-formed records at once and leaves anything else to the full
// parse of every rule; the portable path parses every line in full. Random records
// of every size and kind, some spoiled in one place (a line end, zero, control or
// high character, a non-hex letter, lower case, a count or checksum off by one,
// characters after the record, a lone LF, no line end at the end of the file),
// load the same on every path.
TEST(RomLoad, WholeRecordPathAgreesWithTheFullParse)
{
    temp_dir dir;
    std::mt19937 rng(47);
    const char spoilers[] = {'\0', '\r', '\n', '\t', '\x01', '\x1A', '\x80', '\xFF', 'G', 'z', ' ', ':', 'S'};
    for (int round = 0; round < 300; ++round) {
        const bool intel = round % 2 == 1;
        std::string text;
        for (int k = 0; k < 8; ++k) {
            std::string bytes(rng() % 4 == 0 ? rng() % 256 : rng() % 33, '\0');
            for (auto& c : bytes)
                c = static_cast<char>(rng());
            int type = intel ? "000000245"[rng() % 9] - '0' : 1 + static_cast<int>(rng() % 3);
            if (intel && (type == 2 || type == 4))
                bytes.resize(2);
            std::string line;
            if (intel || type == 1) {
                // Intel HEX, or S1: bytes.size() + 3 must stay a byte.
                if (!intel && bytes.size() > 252)
                    bytes.resize(252);
                line = record_line(intel, type, rng() & 0xFFFF, bytes);
            } else {
                // S2 and S3 lines made by hand: a wider address.
                if (bytes.size() > 250)
                    bytes.resize(250);
                const uint32_t address = rng() & 0x3FFFF; // inside the capacity, or just past it
                std::string body;
                body += static_cast<char>(bytes.size() + type + 2);
                for (int i = type; i >= 0; --i)
                    body += static_cast<char>(address >> (8 * i));
                body += bytes;
                uint32_t sum = 0;
                line = "S" + std::to_string(type);
                for (unsigned char c : body) {
                    char pair[3];
                    std::snprintf(pair, sizeof pair, "%02X", c);
                    line += pair;
                    sum += c;
                }
                char pair[3];
                std::snprintf(pair, sizeof pair, "%02X", ~sum & 0xFF);
                line += std::string(pair) + "\r\n";
            }
            if (rng() % 4 == 0) {
                const size_t body_end = line.size() - 2;
                switch (rng() % 6) {
                case 0:
                case 1:
                    line[rng() % body_end] = spoilers[rng() % sizeof spoilers];
                    break;
                case 2: // lower case: still the same record
                    for (auto& c : line)
                        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
                    line[0] = intel ? ':' : 'S';
                    break;
                case 3: // the count or the checksum one off
                    line[rng() % 2 ? body_end - 1 : (intel ? 2 : 3)] ^= 1;
                    break;
                case 4: // characters after the record
                    line.insert(body_end, rng() % 2 ? "00" : "x");
                    break;
                case 5: // a lone LF, or no line end at all
                    line.erase(body_end, rng() % 2 ? 1 : 2);
                    break;
                }
            }
            text += line;
        }
        const std::string path = dir.file(intel ? "r.hex" : "r.mot");
        write_file(path, text);
        bool have_first = false;
        int first_result = 0;
        Ranges first_ranges;
        std::string first_data;
        for (const auto& code_path : testing_support::code_paths) {
            testing_support::code_path_scope scope(code_path);
            XDtMem m(0x40000);
            m.fill_byte = 0xFF;
            CMotHex mot;
            CIntelHex hex;
            CRomData& reader = intel ? static_cast<CRomData&>(hex) : mot;
            const int result = reader.Load(path.c_str(), m, true);
            if (!have_first) {
                have_first = true;
                first_result = result;
                first_ranges = reader.GetRanges();
                first_data = bytes_of(m);
                continue;
            }
            ASSERT_EQ(result, first_result) << code_path.name << "\n" << text;
            ASSERT_EQ(reader.GetRanges(), first_ranges) << code_path.name << "\n" << text;
            ASSERT_TRUE(bytes_of(m) == first_data) << code_path.name << "\n" << text;
        }
    }
}

// The image writers' file buffer hands the system whole pages and carries the rest
// of a page over to the next buffer: whatever the pieces (small appends, writes in
// place, a piece larger than the buffer while a page's rest waits), the file holds
// exactly the text in order.
TEST(TextFileWriter, PiecesOfAnySizeArriveInOrder)
{
    temp_dir dir;
    std::mt19937 rng(53);
    const std::string path = dir.file("pieces.txt");
    std::string expected;
    {
        text_file_writer out(path.c_str());
        ASSERT_TRUE(out.is_open());
        while (expected.size() < (13u << 20)) {
            size_t n = rng() % 8 == 0 ? rng() % 70000 : rng() % 300;
            if (expected.size() > (6u << 20) && expected.size() < (7u << 20))
                n = (5u << 20) + rng() % 5000; // larger than the buffer
            std::string piece(n, '\0');
            for (auto& c : piece)
                c = static_cast<char>('a' + rng() % 26);
            if (rng() % 2) {
                out.append(piece.data(), piece.data() + n);
            } else {
                char* q = out.room(n);
                std::memcpy(q, piece.data(), n);
                out.commit(q + n);
            }
            expected += piece;
        }
        ASSERT_TRUE(out.close());
    }
    const std::string text = read_file(path);
    ASSERT_EQ(text.size(), expected.size());
    EXPECT_TRUE(text == expected);
}
