// The tools' window-free parts: fill bytes and plans, the report texts, the sort
// plan, the extended jump's address, marks file rows and mark navigation.
#include "app/app_resource.h"
#include "app/tools/fill_plan.h"
#include "app/tools/jump_marks.h"
#include "app/tools/report_text.h"
#include "app/tools/sort_plan.h"

#include "app_test_util.h"

#include <gtest/gtest.h>

#include <random>

using namespace dovra;
using tarno::mfc::dovra_wnd::highlight_range;

namespace {

// Loads every summary template from IDS_SUM_RANGE through IDS_SUM_LAST inclusive, in id order.
// Both report tests pass them to sum_hash_report in that order.
std::vector<std::string> sum_templates()
{
    std::vector<std::string> t;
    for (unsigned id = IDS_SUM_RANGE; id <= IDS_SUM_LAST; ++id)
        t.push_back(load_string(id));
    return t;
}

// Each int is narrowed to unsigned char, so the lists below keep to 0..255 (character literals
// included).
std::vector<unsigned char> bytes_of(std::initializer_list<int> list)
{
    return std::vector<unsigned char>(list.begin(), list.end());
}

} // namespace

// The random case expects FE FF 00 only if it draws the first three numbers of the shared counter.
// That holds only if the fixed case before it takes nothing from next.
TEST(FillTool, BytesOfEachKind)
{
    // 0x1FE, 0x1FF, 0x200 have low bytes FE, FF, 00, so the random case also shows the wrap past
    // FF. Increment and decrement wrap the same way at the byte boundary.
    int counter = 0x1FE;
    auto next = [&] { return counter++; };
    struct {
        int kind;
        unsigned char byte;
        size_t n;
        std::vector<unsigned char> want;
    } cases[] = {
        {fill_fixed, 0xAB, 3, {0xAB, 0xAB, 0xAB}},
        {fill_random, 0x55, 3, {0xFE, 0xFF, 0x00}}, // the low 8 bits of each number
        {fill_increment, 0xFE, 4, {0xFE, 0xFF, 0x00, 0x01}},
        {fill_decrement, 0x01, 4, {0x01, 0x00, 0xFF, 0xFE}},
        {fill_fixed, 0x00, 0, {}},
    };
    // The last case has a zero count: nothing may be written and the empty vector must stay empty.
    for (const auto& c : cases) {
        std::vector<unsigned char> got(c.n);
        fill_bytes(c.kind, c.byte, got.data(), c.n, next);
        EXPECT_EQ(got, c.want) << c.kind;
    }
}

// Traced cases: "range reaching past the data" can remove only F0..FF (0x10 bytes) of a 0x100-byte
// buffer, yet still writes 0x20 bytes. "Pads up to start" needs 0x200 + 0x10 = 0x210 bytes, so a
// capacity of 0x210 passes and 0x20F is one byte short. The whole 32-bit range counts 0x100000000
// bytes, so count must be wider than 32 bits.
TEST(FillTool, PlanReplacesTheRangeInsideTheDataOrRefusesWhatDoesNotFit)
{
    struct {
        const char* name;
        unsigned start, end;
        bool selection;
        unsigned size, capacity;
        bool ok, replace;
        unsigned remove_first, remove_last;
        unsigned long long count;
    } cases[] = {
        {"insert at 0", 0, 0xFF, false, 0x100, 0x1000, true, false, 0, 0, 0x100},
        {"replace the selection", 0x10, 0x1F, true, 0x100, 0x100, true, true, 0x10, 0x1F, 0x10},
        {"range moved by the user: its own bytes", 0x40, 0x43, true, 0x100, 0x100, true, true, 0x40, 0x43, 4},
        {"range reaching past the data", 0xF0, 0x10F, true, 0x100, 0x200, true, true, 0xF0, 0xFF, 0x20},
        {"range past the data pads up to start", 0x200, 0x20F, true, 0x100, 0x210, true, false, 0, 0, 0x10},
        {"one byte too many", 0x200, 0x20F, true, 0x100, 0x20F, false, false, 0, 0, 0x10},
        {"whole 32-bit range is not empty", 0, 0xFFFFFFFF, false, 0, 0x100000, false, false, 0, 0, 0x100000000ull},
        {"no room for an insert", 0, 0, false, 0x100, 0x100, false, false, 0, 0, 1},
        {"backwards", 5, 4, false, 0x100, 0x1000, false, false, 0, 0, 0},
    };
    for (const auto& c : cases) {
        // A fresh plan each pass keeps fields from the previous case from hiding an unset field.
        fill_plan plan;
        EXPECT_EQ(plan_fill(c.start, c.end, c.selection, c.size, c.capacity, plan), c.ok) << c.name;
        EXPECT_EQ(plan.replace, c.replace) << c.name;
        // The remove bounds mean something only when the plan replaces, so they are checked only
        // then.
        if (c.replace) {
            EXPECT_EQ(plan.remove_first, c.remove_first) << c.name;
            EXPECT_EQ(plan.remove_last, c.remove_last) << c.name;
        }
        // Count is checked even for refused plans, so plan_fill sets it before deciding whether
        // the fill fits.
        EXPECT_EQ(plan.count, c.count) << c.name;
        // Every case but the backwards one inserts at start; a backwards range leaves insert_at at
        // 0 and count at 0.
        EXPECT_EQ(plan.insert_at, c.end < c.start ? 0u : c.start) << c.name;
    }
}

TEST(SumHashReport, WholeTextOfEightBytes)
{
    // The header prints page:[first - last](+visual_offset), with first and last padded to
    // address_digits hex digits. Here that gives 0:[0010 - 0017](+100).
    report_place place;
    place.page = 0;
    place.page_digits = 1;
    place.first = 0x10;
    place.last = 0x17;
    place.address_digits = 4;
    place.visual_offset = 0x100;
    // Worked numbers: 1+…+8 = 36 = 0x24. One's complement FFFFFFDB, two's FFFFFFDC. Little-endian
    // words 0x0201+0x0403+0x0605+0x0807 = 0x1410.
    std::vector<unsigned char> b = bytes_of({1, 2, 3, 4, 5, 6, 7, 8});
    std::string want = sjis(
        "範囲: 0:[0010 - 0017](+100), サイズ: 8(H), 8(D)\n\n"
        "1バイト処理\n"
        "\tSUM: 00000024(H), 36(D)\n\tSUM(1の補数): FFFFFFDB(H)\n\tSUM(2の補数): FFFFFFDC(H)\n"
        "\tXOR: 08(H), 8(D)\n\tXOR(1の補数) = F7(H)\n\tXOR(2の補数) = F8(H)\n\n"
        "2バイト処理\n"
        "\tSUM(L): 00001410(H), 5136(D)\n\tSUM(1の補数): FFFFEBEF(H)\n\tSUM(2の補数): FFFFEBF0(H)\n"
        "\tSUM(B): 00001014(H), 4116(D)\n\tSUM(1の補数): FFFFEFEB(H)\n\tSUM(2の補数): FFFFEFEC(H)\n"
        "\tXOR(L): 0800(H), 2048(D)\n\tXOR(1の補数): F7FF(H)\n\tXOR(2の補数): F800(H)\n"
        "\tXOR(B): 0008(H), 8(D)\n\tXOR(1の補数): FFF7(H)\n\tXOR(2の補数): FFF8(H)\n\n"
        "4バイト処理\n"
        "\tSUM(L): 0C0A0806(H), 201984006(D)\n\tSUM(1の補数): F3F5F7F9(H)\n\tSUM(2の補数): F3F5F7FA(H)\n"
        "\tSUM(B): 06080A0C(H), 101190156(D)\n\tSUM(1の補数): F9F7F5F3(H)\n\tSUM(2の補数): F9F7F5F4(H)\n"
        "\tXOR(L): 0C040404(H), 201589764(D)\n\tXOR(1の補数): F3FBFBFB(H)\n\tXOR(2の補数): F3FBFBFC(H)\n"
        "\tXOR(B): 0404040C(H), 67372044(D)\n\tXOR(1の補数): FBFBFBF3(H)\n\tXOR(2の補数): FBFBFBF4(H)\n\n"
        "8バイト処理\n"
        "\tSUM(L): 0807060504030201(H), 578437695752307201(D)\n\tSUM(1の補数): F7F8F9FAFBFCFDFE(H)\n"
        "\tSUM(2の補数): F7F8F9FAFBFCFDFF(H)\n"
        "\tSUM(B): 0102030405060708(H), 72623859790382856(D)\n\tSUM(1の補数): FEFDFCFBFAF9F8F7(H)\n"
        "\tSUM(2の補数): FEFDFCFBFAF9F8F8(H)\n"
        "\tXOR(L): 0807060504030201(H), 578437695752307201(D)\n\tXOR(1の補数): F7F8F9FAFBFCFDFE(H)\n"
        "\tXOR(2の補数): F7F8F9FAFBFCFDFF(H)\n"
        "\tXOR(B): 0102030405060708(H), 72623859790382856(D)\n\tXOR(1の補数): FEFDFCFBFAF9F8F7(H)\n"
        "\tXOR(2の補数): FEFDFCFBFAF9F8F8(H)\n\n"
        "MD5:\n\t");
    // Only the prefix up to the MD5 heading is compared.
    std::string got = sum_hash_report(b.data(), b.size(), place, sum_templates());
    // The digests follow; their values are checked with "abc" below.
    EXPECT_EQ(got.substr(0, want.size()), want);
}

TEST(SumHashReport, BlocksFollowTheLengthAndComplementsStayInTheirWidth)
{
    report_place place;
    auto report = [&](std::vector<unsigned char> b) {
        place.last = static_cast<unsigned>(b.size() - 1);
        return sum_hash_report(b.data(), b.size(), place, sum_templates());
    };
    const std::string two = sjis("2バイト処理"), four = sjis("4バイト処理"), eight = sjis("8バイト処理");
    struct {
        size_t n;
        bool two, four, eight;
    } lengths[] = {{3, false, false, false}, {6, true, false, false}, {4, true, true, false}, {8, true, true, true}};
    // In these cases a 2-, 4- or 8-byte block appears exactly when the length is a multiple of
    // that width: 6 gets the 2-byte block but not the 4-byte one. The SHA-256 part is present at
    // every length.
    for (const auto& c : lengths) {
        std::string text = report(std::vector<unsigned char>(c.n, 0x11));
        EXPECT_EQ(text.find(two) != std::string::npos, c.two) << c.n;
        EXPECT_EQ(text.find(four) != std::string::npos, c.four) << c.n;
        EXPECT_EQ(text.find(eight) != std::string::npos, c.eight) << c.n;
        EXPECT_NE(text.find("SHA-256:\n\t"), std::string::npos);
    }
    // 1+2+3+4 = 10 = 0x0A. LE words 0x0201+0x0403 = 0x0604, BE 0x0102+0x0304 = 0x0406, LE XOR
    // 0x0201^0x0403 = 0x0602.
    std::string t = report(bytes_of({1, 2, 3, 4}));
    EXPECT_NE(t.find("\tSUM: 0000000A(H), 10(D)\n\tSUM(1" + sjis("の補数") + "): FFFFFFF5(H)\n\tSUM(2" +
                     sjis("の補数") + "): FFFFFFF6(H)\n"),
              std::string::npos);
    EXPECT_NE(t.find("\tSUM(L): 00000604(H)"), std::string::npos);
    EXPECT_NE(t.find("\tSUM(B): 00000406(H)"), std::string::npos);
    EXPECT_NE(t.find("\tXOR(L): 0602(H)"), std::string::npos);
    EXPECT_NE(t.find("\tXOR(B): 0206(H)"), std::string::npos);
    // XOR 00: one's complement FF, two's complement 00 (and FFFF, 0000 in two bytes).
    t = report(bytes_of({0x12, 0x34, 0x12, 0x34}));
    EXPECT_NE(t.find("\tXOR: 00(H), 0(D)\n\tXOR(1" + sjis("の補数") + ") = FF(H)\n\tXOR(2" + sjis("の補数") +
                     ") = 00(H)\n\n"),
              std::string::npos);
    EXPECT_NE(t.find("\tXOR(L): 0000(H), 0(D)\n\tXOR(1" + sjis("の補数") + "): FFFF(H)\n\tXOR(2" + sjis("の補数") +
                     "): 0000(H)\n"),
              std::string::npos);
    // "abc" is the standard test input for MD5, SHA-1 and SHA-256. Each digest is printed as
    // lowercase hex after a tab, followed by a blank line.
    t = report(bytes_of({'a', 'b', 'c'}));
    EXPECT_NE(t.find("MD5:\n\t900150983cd24fb0d6963f7d28e17f72\n\n"
                     "SHA-1:\n\ta9993e364706816aba3e25717850c26c9cd0d89d\n\n"
                     "SHA-256:\n\tba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad\n\n"),
              std::string::npos);
    EXPECT_NE(t.find(sjis("範囲: 0:[0000 - 0002](+0), サイズ: 3(H), 3(D)\n\n")), std::string::npos) << t;
}

TEST(SumHashReport, OnePassSumsMatchWordByWordSums)
{
    // A fixed seed keeps the random data the same on every run. The sizes include zero, odd
    // lengths, values on both sides of 2048 and 4096, and one past 65536.
    std::mt19937 rng(7);
    for (size_t n : {0, 1, 7, 8, 16, 2040, 2048, 4096 + 24, 70000}) {
        std::vector<unsigned char> b(n);
        for (auto& x : b)
            x = static_cast<unsigned char>(rng());
        unit_sums s = compute_unit_sums(b.data(), n);
        // The reference sums wrap in the same uint32_t and uint64_t widths as the tested fields.
        // The 16-bit word sums accumulate in 32 bits, so they are not cut to 16 bits.
        uint32_t s8 = 0, s16l = 0, s16b = 0, s32l = 0, s32b = 0;
        uint64_t s64l = 0, s64b = 0, x64l = 0;
        for (size_t i = 0; i < n; ++i)
            s8 += b[i];
        for (size_t i = 0; i + 2 <= n; i += 2) {
            s16l += b[i] | b[i + 1] << 8;
            s16b += b[i] << 8 | b[i + 1];
        }
        for (size_t i = 0; i + 4 <= n; i += 4) {
            uint32_t l = 0, g = 0;
            for (int k = 0; k < 4; ++k) {
                l |= uint32_t(b[i + k]) << (8 * k);
                g = g << 8 | b[i + k];
            }
            s32l += l;
            s32b += g;
        }
        for (size_t i = 0; i + 8 <= n; i += 8) {
            uint64_t l = 0, g = 0;
            for (int k = 0; k < 8; ++k) {
                l |= uint64_t(b[i + k]) << (8 * k);
                g = g << 8 | b[i + k];
            }
            s64l += l;
            s64b += g;
            x64l ^= l;
        }
        EXPECT_EQ(s.sum8, s8) << n;
        // The reference loops drop a trailing partial word, so each width is compared only when n
        // is a whole multiple of it.
        if (n % 2 == 0) {
            EXPECT_EQ(s.sum16_le, s16l) << n;
            EXPECT_EQ(s.sum16_be, s16b) << n;
        }
        if (n % 4 == 0) {
            EXPECT_EQ(s.sum32_le, s32l) << n;
            EXPECT_EQ(s.sum32_be, s32b) << n;
        }
        if (n % 8 == 0) {
            EXPECT_EQ(s.sum64_le, s64l) << n;
            EXPECT_EQ(s.sum64_be, s64b) << n;
            EXPECT_EQ(s.xor64_le, x64l) << n;
        }
    }
}

TEST(NumericReport, WidthsOrdersAndFloats)
{
    report_place place;
    place.page_digits = 1;
    place.first = 0x20;
    place.address_digits = 8;
    place.visual_offset = 0x10;
    std::vector<unsigned char> one = bytes_of({0xFF});
    // FF reads as hex FF, signed -1 and unsigned 255. With one byte there are no 16-bit or wider
    // sections.
    EXPECT_EQ(numeric_report(one.data(), 1, place),
              sjis("アドレス: 0:00000020(+10)\n\n") + "\t8bit: FF(H)\n\t8bit: -1(D)\n\t8bit: 255(UD)\n\n");

    std::vector<unsigned char> two = bytes_of({0x00, 0x80});
    // 00 80 gives 0x8000 = -32768 little-endian and 0x0080 = 128 big-endian. The 8-bit lines show
    // only the first byte.
    EXPECT_EQ(numeric_report(two.data(), 2, place),
              sjis("アドレス: 0:00000020(+10)\n\n") + "\t8bit: 00(H)\n\t8bit: 0(D)\n\t8bit: 0(UD)\n\n" +
                  sjis("リトルエンディアン解析\n") + "\t16bit: 8000(H)\n\t16bit: -32768(D)\n\t16bit: 32768(UD)\n\n" +
                  sjis("ビッグエンディアン解析\n") + "\t16bit: 0080(H)\n\t16bit: 128(D)\n\t16bit: 128(UD)\n\n");

    std::vector<unsigned char> four = bytes_of({0x00, 0x00, 0x80, 0x3F, 1, 2, 3});
    std::string t = numeric_report(four.data(), 7, place);
    EXPECT_NE(t.find("\t32bit: 3F800000(H)\n\t32bit: 1065353216(D)\n\t32bit: 1065353216(UD)\n"
                     "\t32bit: 1.000000(float)\n\n"),
              std::string::npos)
        << t;
    EXPECT_EQ(t.find("64bit"), std::string::npos);

    // Little-endian these eight bytes are 0xBFF0000000000000, the double -1.0. Big-endian they are
    // 000000000000F0BF.
    std::vector<unsigned char> eight = bytes_of({0, 0, 0, 0, 0, 0, 0xF0, 0xBF});
    t = numeric_report(eight.data(), 8, place);
    EXPECT_NE(t.find("\t64bit: BFF0000000000000(H)\n\t64bit: -4616189618054758400(D)\n"
                     "\t64bit: 13830554455654793216(UD)\n\t64bit: -1.000000(double)\n\n"),
              std::string::npos)
        << t;
    EXPECT_NE(t.find("\t64bit: 000000000000F0BF(H)\n"), std::string::npos) << t;
}

TEST(CrcReport, DigitsFollowTheBits)
{
    // reflect_input is left unset in the first report and prints as No.
    crc_parameters p;
    p.bits = 12;
    p.polynomial = 0x80F;
    p.initial_remainder = 0;
    p.final_xor = 0;
    p.reflect_output = true;
    p.direct = true;
    // With 12 bits, every value prints as three lowercase hex digits (0x000, 0x80f, 0xdaf). With
    // 16 bits it prints four, zero-padded as 0x0c73.
    EXPECT_EQ(crc_report(p, 0xDAF), "Bits = 12\nTruncated Polynomial = 0x80f\nInitial Remainder = 0x000\n"
                                    "Final Xor Value = 0x000\nReflect Input = No\nReflect Remainder = Yes\n"
                                    "Direct = Yes\nCRC = 0xdaf\n\n");
    p.bits = 16;
    p.polynomial = 0x8408;
    p.reflect_input = true;
    EXPECT_NE(crc_report(p, 0x0C73).find("CRC = 0x0c73\n\n"), std::string::npos);
}

TEST(SortTool, UnitsRangesAndRearrangement)
{
    // Units are powers of two from 2 up to the length, never above 64. Three bytes allow only 2,
    // and even 2^32 stops at 64.
    EXPECT_EQ(sort_units(1), std::vector<unsigned>{});
    EXPECT_EQ(sort_units(3), std::vector<unsigned>{2});
    EXPECT_EQ(sort_units(100), (std::vector<unsigned>{2, 4, 8, 16, 32, 64}));
    EXPECT_EQ(sort_units(0x100000000ull), (std::vector<unsigned>{2, 4, 8, 16, 32, 64}));
    // 0x10..0x12 is three bytes, so one whole 2-byte unit ends at 0x11. 100 bytes hold one 64-byte
    // unit, ending at 0x10+0x3F.
    EXPECT_EQ(sort_corrected_end(0x10, 0x12, 2), 0x11u);
    EXPECT_EQ(sort_corrected_end(0x10, 0x10 + 99, 64), 0x10u + 0x3F);
    EXPECT_EQ(sort_unit_text(16), "16 BYTES");
    // Addresses print as six hex digits; the corrected range prints them in lowercase.
    EXPECT_EQ(sort_range_text(0x10, 0x73), sjis("選択範囲 : 000010-000073"));
    EXPECT_EQ(sort_corrected_text(0x10, 0x4F), sjis("補正範囲 : 000010-00004f"));

    struct {
        std::vector<unsigned char> order;
        std::vector<unsigned char> before, after;
    } cases[] = {
        {sort_order(2, true), {0x11, 0x22, 0x33}, {0x22, 0x11, 0x33}},
        {sort_order(4, true), {1, 2, 3, 4, 5, 6, 7, 8}, {4, 3, 2, 1, 8, 7, 6, 5}},
        {{1, 0}, {1, 2, 3, 4}, {2, 1, 4, 3}},
        {sort_order(4, false), {1, 2, 3, 4, 5}, {1, 2, 3, 4, 5}},
        {{2, 0, 1, 3}, {10, 11, 12, 13, 14, 15}, {12, 10, 11, 13, 14, 15}},
    };
    for (auto& c : cases) {
        std::vector<unsigned char> b = c.before;
        sort_bytes(b.data(), b.size(), c.order);
        EXPECT_EQ(b, c.after);
    }
    // 40 bytes hold two 16-byte units, each reversed; bytes 32..39 are left as they were.
    std::vector<unsigned char> block(40);
    for (size_t i = 0; i < block.size(); ++i)
        block[i] = static_cast<unsigned char>(i);
    sort_bytes(block.data(), block.size(), sort_order(16, true));
    EXPECT_EQ(block[0], 15);
    EXPECT_EQ(block[15], 0);
    EXPECT_EQ(block[16], 31);
    EXPECT_EQ(block[32], 32); // after the last whole unit
}

TEST(JumpEx, AddressOfEachOrderAndWidth)
{
    const unsigned char bytes[] = {0x78, 0x56, 0x34, 0x12};
    // The four bytes are read little-endian: 78 56 34 12 gives 0x12345678.
    unsigned value = jump_ex_value(bytes, 4);
    EXPECT_EQ(value, 0x12345678u);
    struct {
        int order, width;
        const char* text;
    } cases[] = {
        {1, 2, "0x12345678"}, {0, 2, "0x78563412"}, {1, 1, "0x5678"},
        {0, 1, "0x7856"},     {0, 0, "0x78"},       {1, 0, "0x78"},
    };
    // Width 2 prints eight digits, 1 prints four, 0 prints two. Order 1 keeps the low bytes
    // (0x5678), order 0 swaps them within the width (0x7856). At width 0 both orders give 0x78.
    for (const auto& c : cases)
        EXPECT_EQ(jump_ex_text(jump_ex_address(value, c.order, c.width), c.width), c.text) << c.order << c.width;
    // Two bytes left: the rest reads as zeros.
    EXPECT_EQ(jump_ex_text(jump_ex_address(jump_ex_value(bytes, 2), 1, 2), 2), "0x00005678");
    // With no bytes the value is zero.
    EXPECT_EQ(jump_ex_value(bytes, 0), 0u);
}

TEST(Marks, FileRowsKeepOnlyFourHexFields)
{
    // Rows are kept only with exactly four fields, each hex with or without 0x/0X, and fitting 32
    // bits. These are dropped: "zz", three or five fields, "0x" with no digits, 0x100000000 and
    // "12g". Kept fields become lowercase 0x text without leading zeros, so "0" gives "0x0".
    std::vector<std::vector<std::string>> rows = {
        {"0x10", "0x1F", "0xff", "0xffffff"},
        {"10", "zz", "1", "2"},
        {"0X20", "2f", "0", "FFFFFFFF"},
        {"1", "2", "3"},
        {"1", "2", "3", "4", "5"},
        {"0x", "1", "2", "3"},
        {"0x100000000", "1", "2", "3"},
        {"12g", "1", "2", "3"},
    };
    std::vector<mark_row> want = {{"0x10", "0x1f", "0xff", "0xffffff"}, {"0x20", "0x2f", "0x0", "0xffffffff"}};
    EXPECT_EQ(filter_mark_rows(rows), want);
    EXPECT_EQ(mark_row_of(0x40, 0x4F, 0xFF, 0xFFFFFF), (mark_row{"0x40", "0x4f", "0xff", "0xffffff"}));
    struct {
        const char* text;
        unsigned value;
    } numbers[] = {{"0x1F", 0x1F}, {"017", 15}, {"12", 12}, {"zz", 0}, {"", 0}};
    for (const auto& n : numbers)
        EXPECT_EQ(mark_number(n.text), n.value) << n.text;
}

TEST(Marks, NavigationVisitsMatchesDifferencesAndMarksButNeverTheSelection)
{
    auto range = [](unsigned kind, unsigned first, unsigned last) {
        highlight_range h;
        h.kind = kind;
        h.start = last; // made from the top down: First() is the lower end
        h.end = first;
        return h;
    };
    highlight_range selection = range(1, 0x00, 0xFF), mark1 = range(0x20000, 0x10, 0x1F),
                    mark2 = range(0x20000, 0x40, 0x4F), match = range(2, 0x30, 0x31),
                    diff = range(0x10000, 0x35, 0x36), structure = range(4, 0x60, 0x70);
    // From 0x20, forward reaches mark2 at 0x40 and backward mark1 at 0x10. Neither the selection
    // at 0 nor the structure at 0x60 is visited, so 0x40 forward and 0x10 backward find nothing.
    std::vector<highlight_range*> list = {&selection, &mark1, &mark2, &structure};
    EXPECT_TRUE(has_navigable_ranges(list));
    unsigned to = 0;
    EXPECT_TRUE(next_mark_position(list, 0x20, true, to));
    EXPECT_EQ(to, 0x40u);
    EXPECT_TRUE(next_mark_position(list, 0x20, false, to));
    EXPECT_EQ(to, 0x10u);
    EXPECT_FALSE(next_mark_position(list, 0x40, true, to));
    EXPECT_FALSE(next_mark_position(list, 0x10, false, to));
    list = {&selection, &mark1, &mark2, &match, &diff};
    // Adding the match at 0x30 makes it the nearest stop forward from 0x20.
    EXPECT_TRUE(next_mark_position(list, 0x20, true, to));
    EXPECT_EQ(to, 0x30u);
    // Lookups include the last byte of a range (0x31, 0x36). 0x80 lies only inside the selection,
    // which gives nullptr.
    EXPECT_EQ(range_at(list, 0x31), &match);
    EXPECT_EQ(range_at(list, 0x36), &diff);
    EXPECT_EQ(range_at(list, 0x80), nullptr);
    // A list holding only the selection and a structure range has nothing to navigate, and lookups
    // inside the selection still give nullptr.
    std::vector<highlight_range*> only_selection = {&selection, &structure};
    EXPECT_FALSE(has_navigable_ranges(only_selection));
    EXPECT_EQ(range_at(only_selection, 0x10), nullptr);
}
