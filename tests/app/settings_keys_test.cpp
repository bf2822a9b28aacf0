/*
 * Checks the settings key table and what defining those keys does to an INI section. On a fresh
 * file every default is written; on an existing file the stored values are kept, including empty
 * ones and keys the table does not know, and missing keys get their defaults. Each file-based test
 * opens the store on a temporary INI, defines the keys, reads values through the lookup and closes
 * the store. Only after closing does it read the file back with the Windows profile API, so the
 * checks see what actually reached the file. The clamping test calls the read-time helpers
 * directly, with no file.
 */
#include "app/app_resource.h"
#include "app/settings_keys.h"
#include "registory/settings_store.h"

#include "app_test_util.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

using namespace dovra;
using tarno::registory::settings_lookup;

namespace {

// The section as the file holds it, key by key in file order.
std::vector<std::pair<std::string, std::string>> section_of(const std::string& ini)
{
    // 32 KiB is far more than 55 short keys need; if the section did not fit, the API would cut it
    // short and the tests would see fewer entries.
    std::vector<char> buffer(0x8000);
    // The result is a run of NUL-terminated "key=value" strings ending in an empty one, and n
    // counts the characters copied without the final NUL.
    DWORD n = GetPrivateProfileSectionA(settings_section, buffer.data(), static_cast<DWORD>(buffer.size()), ini.c_str());
    std::vector<std::pair<std::string, std::string>> entries;
    // Stops at whichever comes first, n characters or an empty string, so an empty section or a
    // failed read (n == 0) gives no entries.
    for (const char* p = buffer.data(); p < buffer.data() + n && *p; p += std::strlen(p) + 1) {
        std::string line = p;
        size_t eq = line.find('=');
        // A line without '=' becomes a key with an empty value, not a skipped line.
        entries.emplace_back(line.substr(0, eq), eq == std::string::npos ? "" : line.substr(eq + 1));
    }
    return entries;
}

// Goes through long, so a value with the top bit set would print as a negative number; GetSysColor
// values have a zero top byte and print the same either way.
std::string decimal(unsigned long v)
{
    return std::to_string(static_cast<long>(v));
}

// The keys in the order the store defines them.
const char* const key_order[] = {
    "FontSize", "FontName", "DefaultFillData", "FillType", "VLine", "LineDisp", "FillStartAddress",
    "FillEndAddress", "FillData", "Column", "OffsetX", "OffsetY", "DataWidth", "DtWdC", "VirticalSpace",
    "DataSpace", "LineColor", "SplitColor", "RulerColor", "FindFG", "FindBG", "Cursor", "Text", "Back1",
    "Back2", "HiText", "HiBack", "Addr1", "Addr2", "MarkText", "MarkBack", "DiffText", "DiffBack",
    "StructText", "StructBack", "GradBase", "AdrsDisp", "AsciiDisp", "WinPosX", "WinPosY", "WinHeight",
    "WinWidth", "SelLimit", "DiffLimit", "ShowCalcBar", "ShowStatusBar", "1stPainS", "1stPainP", "1stPainL",
    "RomForceRead", "RomAddrMaskRead", "InsertMode", "StatusBar1", "StatusBar2", "Palette",
};

} // namespace

TEST(SettingsKeys, FiftyFiveKeysInOrder)
{
    // Each name is checked by index, so a swapped pair fails at both indexes and the streamed
    // index says where.
    const std::vector<setting_key>& table = settings_key_table();
    ASSERT_EQ(table.size(), 55u);
    for (size_t i = 0; i < table.size(); ++i)
        EXPECT_STREQ(table[i].name, key_order[i]) << i;
}

TEST(SettingsKeys, AFirstStartWritesEveryDefault)
{
    testing_support::temp_dir dir;
    std::string ini = dir.file("fresh.ini");
    // The temporary directory holds no file with this name yet, so this is the first-start case.
    tarno::registory::settings_open(ini, settings_section);
    // Uses the running test executable's own module handle.
    define_settings_keys(GetModuleHandleA(nullptr));
    // Looked up while the store is open, so these checks hold whether or not the values have
    // reached the file yet.
    EXPECT_EQ(settings_lookup("Column").GetInt(), 16);
    EXPECT_EQ(settings_lookup("FillEndAddress").GetInt(), 255);
    EXPECT_STREQ(settings_lookup("Palette").GetCString(), "addr,WORD,DWORD,QWORD,WORD:big,DWORD:big,QWORD:big");
    // Closed before the file is read, so the comparisons below see what the store left on disk.
    tarno::registory::settings_close();

    // Covers only some keys; the rest are checked below for presence alone. The colour entries
    // come from the current system colours, so their expected text depends on the machine's theme.
    std::map<std::string, std::string> expected = {
        {"FontSize", "140"}, {"FontName", "FixedSys"}, {"VLine", "1"}, {"Column", "16"}, {"OffsetX", "3"},
        {"OffsetY", "4"}, {"DataWidth", "4"}, {"DtWdC", "5"}, {"DataSpace", "6"},
        {"LineColor", decimal(GetSysColor(COLOR_BTNSHADOW))}, {"Text", decimal(GetSysColor(COLOR_WINDOWTEXT))},
        {"Back1", decimal(GetSysColor(COLOR_WINDOW))}, {"HiText", decimal(GetSysColor(COLOR_HIGHLIGHTTEXT))},
        {"HiBack", decimal(GetSysColor(COLOR_HIGHLIGHT))}, {"MarkBack", decimal(GetSysColor(COLOR_WINDOW))},
        {"FindFG", "16777215"}, {"FindBG", "32768"}, {"Cursor", "16744319"}, {"Back2", "14737632"},
        {"Addr2", "12632256"}, {"MarkText", "255"}, {"DiffText", "0"}, {"DiffBack", "9418198"},
        {"StructText", "16711680"}, {"StructBack", "15329769"}, {"GradBase", "2"}, {"WinHeight", "480"},
        {"WinWidth", "640"}, {"SelLimit", "512"}, {"ShowStatusBar", "1"}, {"1stPainL", "175"},
        {"RomForceRead", "1"}, {"RomAddrMaskRead", "0"}, {"InsertMode", "0"},
        {"StatusBar1", sjis(u8"選択範囲 : <sel_start> - <sel_end>@選択サイズ : <sel_size>")},
        {"StatusBar2", sjis(u8"<addr_page:1>:<addr_offset> : <hex>(H) <dec>(D) <oct>(O) <bin>(B)@サイズ : <size>")},
        {"Palette", "addr,WORD,DWORD,QWORD,WORD:big,DWORD:big,QWORD:big"},
    };
    auto entries = section_of(ini);
    // Together with one hit per name below, 55 entries mean every key was written exactly once,
    // since the map would hide a duplicate.
    EXPECT_EQ(entries.size(), 55u);
    std::map<std::string, std::string> file(entries.begin(), entries.end());
    for (const char* key : key_order)
        EXPECT_EQ(file.count(key), 1u) << key;
    for (const auto& e : expected)
        EXPECT_EQ(file[e.first], e.second) << e.first;
}

TEST(SettingsKeys, ValuesInTheFileStay)
{
    testing_support::temp_dir dir;
    std::string ini = dir.file("kept.ini");
    // The section header must match settings_section, or none of these values would be seen.
    // "Other" is a key the table does not define.
    testing_support::write_file(ini, "[dovra\\Option]\r\nColumn=32\r\nFontName=\r\nFontSize=200\r\n"
                                     "StatusBar2=<hex>\r\nOther=keep me\r\n");
    tarno::registory::settings_open(ini, settings_section);
    define_settings_keys(GetModuleHandleA(nullptr));
    EXPECT_EQ(settings_lookup("Column").GetInt(), 32);
    EXPECT_EQ(settings_lookup("FontSize").GetInt(), 200);
    // An empty stored value counts as present, so it is not replaced by the FixedSys default.
    EXPECT_STREQ(settings_lookup("FontName").GetCString(), "");
    EXPECT_STREQ(settings_lookup("StatusBar2").GetCString(), "<hex>");
    tarno::registory::settings_close();

    auto entries = section_of(ini);
    std::map<std::string, std::string> file(entries.begin(), entries.end());
    EXPECT_EQ(file["Column"], "32");
    EXPECT_EQ(file["FontSize"], "200");
    EXPECT_EQ(file["FontName"], "");
    EXPECT_EQ(file["StatusBar2"], "<hex>");
    // Defining the keys leaves foreign keys in the section alone.
    EXPECT_EQ(file["Other"], "keep me");
    // WinWidth was not in the file, so its default of 640 was added beside the kept values.
    EXPECT_EQ(file["WinWidth"], "640");
}

TEST(SettingsKeys, LayoutValuesAreClampedWhenRead)
{
    // The expected values show the rules. Column reads 0 as 16 and -1 as 255. Data width reads
    // both 0 and -1 as 1. Both keep values from 1 to 255 and cap anything larger at 255, e.g. 256
    // and 300 become 255.
    struct {
        long stored, column, data_width;
    } cases[] = {
        {0, 16, 1}, {1, 1, 1}, {16, 16, 16}, {255, 255, 255}, {256, 255, 255}, {300, 255, 255}, {-1, 255, 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(column_setting(c.stored), c.column) << c.stored;
        EXPECT_EQ(data_width_setting(c.stored), c.data_width) << c.stored;
    }
}
