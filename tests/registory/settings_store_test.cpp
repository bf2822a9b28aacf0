/*
 * Exercises the process-wide settings store. settings_open loads one section of an ini file into
 * entries keyed without regard to case, settings_lookup returns the CSaveCast for a key, and
 * settings_close writes the held values back. A key holds nothing until it is defined or set, and
 * while it holds nothing every read goes to the file. A define keeps a non-empty file value and
 * returns its default either way. Write-back keeps the file's lines and their order, puts new keys
 * at the end sorted by key, and skips keys that hold nothing. Two tests start this same program as
 * a child process: one checks the write at process exit, the other checks reads made during
 * another process's saves.
 */
#include "registory/settings_store.h"
#include "test_support.h"

#include <gtest/gtest.h>
#include <windows.h>
#include <cstdio>
#include <cstdlib>

using namespace tarno::registory;
using testing_support::program_folder;
using testing_support::read_file;
using testing_support::temp_dir;
using testing_support::write_file;

namespace {

const char* const section = "dovra\\Option";
// The exact first line that every file written by these tests must start with, CRLF included.
const std::string header = "[dovra\\Option]\r\n";

class SettingsStoreTest : public ::testing::Test {
protected:
    // The store is process-wide, so it is closed after each test, even one that failed, so that no
    // test starts with entries left over from the one before.
    void TearDown() override { settings_close(); }

    // Writes the file and opens the store on it.
    void open_with(const std::string& body)
    {
        write_file(path, header + body);
        settings_open(path, section);
    }
    // Held values reach the file only at settings_close, so the file is read after closing.
    std::string close_and_read()
    {
        settings_close();
        return read_file(path);
    }

    temp_dir dir;
    // dir is declared before path, so it is constructed first and the file name can be taken from
    // it.
    std::string path = dir.file("dovra2.ini");
};

} // namespace

TEST_F(SettingsStoreTest, DefinesKeepFileValuesAndFillMissingOnes)
{
    open_with("FontSize=200\r\nFontName=\r\nColumn=\r\nOffsetX=0x10\r\n");
    // The define returns the default it is given, 140, while the key goes on holding the file's
    // 200.
    EXPECT_EQ(settings_lookup("FontSize").DefineInt(140), 140);
    // An empty text value in the file is kept as empty text, while an empty number takes the
    // default, as Column shows below.
    EXPECT_STREQ(settings_lookup("FontName").DefineString("FixedSys"), "FixedSys");
    settings_lookup("Column").DefineInt(16);
    settings_lookup("OffsetX").DefineInt(3);
    settings_lookup("VLine").DefineInt(1);
    settings_lookup("ScriptName").DefineString("boot.lua");

    EXPECT_EQ(settings_lookup("FontSize").GetInt(), 200);
    EXPECT_EQ(settings_lookup("FontSize").type(), CSaveCast::type_long);
    EXPECT_EQ(settings_lookup("FontName").GetString(), "");
    EXPECT_EQ(settings_lookup("FontName").type(), CSaveCast::type_text);
    EXPECT_EQ(settings_lookup("Column").GetInt(), 16);  // an empty number takes the default
    EXPECT_EQ(settings_lookup("OffsetX").GetInt(), 0);  // the decimal prefix of 0x10
    EXPECT_EQ(settings_lookup("VLine").GetInt(), 1);
    EXPECT_STREQ(settings_lookup("ScriptName").GetCString(), "boot.lua");

    // Untouched lines keep their text, and Column and OffsetX are rewritten with the values they
    // hold. The new keys go at the end sorted by key, so ScriptName comes before VLine even though
    // VLine was defined first.
    EXPECT_EQ(close_and_read(), header + "FontSize=200\r\nFontName=\r\nColumn=16\r\nOffsetX=0\r\n"
                                         "ScriptName=boot.lua\r\nVLine=1\r\n");
}

TEST_F(SettingsStoreTest, UndefinedKeysReadTheFileAndAreWrittenOnlyOnceSet)
{
    open_with("Other=1\r\n");
    CSaveCast& never = settings_lookup("Never");
    EXPECT_EQ(never.GetInt(), 0);
    EXPECT_STREQ(never.GetCString(), "");
    EXPECT_EQ(never.GetInt64(), 0);
    // type_none marks a key that holds nothing: each Get reads the file, and the key is not
    // written at close.
    EXPECT_EQ(never.type(), CSaveCast::type_none);

    // While nothing is held every read goes to the file.
    WritePrivateProfileStringA(section, "Never", "77", path.c_str());
    EXPECT_EQ(never.GetInt(), 77);
    // A null value deletes the key from the file again.
    WritePrivateProfileStringA(section, "Never", nullptr, path.c_str());

    settings_lookup("Later").SetInt(5);
    EXPECT_EQ(close_and_read(), header + "Other=1\r\nLater=5\r\n");
}

TEST_F(SettingsStoreTest, NumbersReadAsEveryType)
{
    open_with("DiffLimit=-1\r\nNeg=-5\r\nHuge=5000000000\r\nRatio=1.5x\r\nWord=abc\r\n");
    CSaveCast& limit = settings_lookup("DiffLimit");
    EXPECT_EQ(limit.GetLong(), -1);
    // Read as unsigned types, -1 is the 32-bit all-ones pattern; read as a char it is the low
    // byte.
    EXPECT_EQ(limit.GetULong(), 4294967295ul);
    EXPECT_EQ(limit.GetUInt(), 4294967295u);
    EXPECT_EQ(limit.GetChar(), static_cast<char>(0xFF));
    EXPECT_TRUE(limit.GetBool());
    EXPECT_EQ(settings_lookup("Neg").GetInt64(), -5);
    EXPECT_EQ(settings_lookup("Huge").GetInt64(), 5000000000LL);
    EXPECT_EQ(settings_lookup("Huge").GetUInt64(), 5000000000ULL);
    EXPECT_EQ(settings_lookup("Huge").GetLong(), -1);  // saturates, as from the file
    // The floating reads take the leading number of 1.5x; a word with no number gives 0.0 and
    // false.
    EXPECT_FLOAT_EQ(settings_lookup("Ratio").GetFloat(), 1.5f);
    EXPECT_DOUBLE_EQ(settings_lookup("Ratio").GetDouble(), 1.5);
    EXPECT_EQ(settings_lookup("Word").GetDouble(), 0.0);
    EXPECT_FALSE(settings_lookup("Word").GetBool());

    settings_lookup("Wide").WriteInt64(-5000000000LL);
    settings_lookup("Unsigned").SetULong(4294967295ul);
    EXPECT_EQ(settings_lookup("Unsigned").GetULong(), 4294967295ul);
    // The held 4294967295 is written as -1, the signed spelling of the same 32 bits, and the new
    // keys are sorted, so Unsigned comes before Wide.
    EXPECT_EQ(close_and_read(), header + "DiffLimit=-1\r\nNeg=-5\r\nHuge=5000000000\r\nRatio=1.5x\r\nWord=abc\r\n"
                                         "Unsigned=-1\r\nWide=-5000000000\r\n");
}

TEST_F(SettingsStoreTest, ReadsAsAnotherTypeAnswerFromTheHeldValue)
{
    open_with("FontSize=200\r\nLabel=7\r\nBig=1\r\n");
    CSaveCast& size = settings_lookup("FontSize");
    size.DefineInt(140);
    size.SetInt(300);
    // Once a value is set, reads of any type convert the held 300 instead of parsing the file's
    // 200.
    EXPECT_STREQ(size.GetCString(), "300");
    EXPECT_EQ(size.GetInt64(), 300);

    CSaveCast& label = settings_lookup("Label");
    label.SetString("42");
    EXPECT_EQ(label.GetInt(), 42);
    EXPECT_EQ(label.GetInt64(), 42);
    // An empty held string makes ReadLong fail and leaves the target at 9, just as an empty value
    // in the file would.
    label.SetString("");
    long value = 9;
    EXPECT_FALSE(label.ReadLong(value));
    EXPECT_EQ(value, 9);

    CSaveCast& big = settings_lookup("Big");
    big.WriteInt64(5000000000LL);
    EXPECT_EQ(big.GetString(), "5000000000");
    // The string keeps every digit, but the 32-bit unsigned read gives the all-ones value.
    EXPECT_EQ(big.GetUInt(), 4294967295u);

    // Label, set to empty, is written as an empty value rather than being removed.
    EXPECT_EQ(close_and_read(), header + "FontSize=300\r\nLabel=\r\nBig=5000000000\r\n");
}

TEST_F(SettingsStoreTest, KeysCompareWithoutRegardToCase)
{
    // The file answers the first of two lines with one key; so does the store.
    open_with("fontsize=100\r\nFONTSIZE=999\r\nVLine=0\r\n");
    CSaveCast& size = settings_lookup("FontSize");
    // Both spellings return the same entry.
    EXPECT_EQ(&size, &settings_lookup("fontsize"));
    size.DefineInt(140);
    // Only the first of the two lines, fontsize=100, was loaded; FONTSIZE=999 was not.
    EXPECT_EQ(size.GetInt(), 100);
    size.SetInt(300);
    settings_lookup("VLINE").DefineInt(1);
    // The two entries are FontSize and VLine: the uppercase lookup found VLine instead of adding a
    // third entry.
    EXPECT_EQ(settings_instance().entries.size(), 2u);
    // The line that was read is updated in place with its own spelling; the duplicate line and
    // VLine=0 stay as they were.
    EXPECT_EQ(close_and_read(), header + "fontsize=300\r\nFONTSIZE=999\r\nVLine=0\r\n");
}

// Letters compare without regard to case, and a key that is a prefix of another sorts first. The
// byte after a lead byte is compared as it stands, so the two keys here stay distinct, while an
// ASCII letter after the whole two-byte character is folded again.
TEST(SettingsKeyOrder, FoldsAsciiButNotShiftJisTrailBytes)
{
    key_less less;
    EXPECT_FALSE(less("FontSize", "fontsize"));
    EXPECT_FALSE(less("fontsize", "FontSize"));
    EXPECT_TRUE(less("Back1", "back2"));
    EXPECT_TRUE(less("ab", "ABC"));
    // 0x83 0x41 and 0x83 0x61 are two different characters.
    EXPECT_TRUE(less("\x83\x41", "\x83\x61") != less("\x83\x61", "\x83\x41"));
    EXPECT_FALSE(less("\x83\x41" "A", "\x83\x41" "a") || less("\x83\x41" "a", "\x83\x41" "A"));
}

TEST_F(SettingsStoreTest, LargeSectionsAreLoadedWholeAndWrittenBackUnchanged)
{
    // Well past 32767 bytes, with a value across that boundary.
    std::string body;
    // Each line is 35 to 38 bytes, so 1000 of them plus the 4000-byte Plugin value come to more
    // than 40,000 bytes.
    for (int i = 0; i < 1000; ++i)
        body += "K" + std::to_string(i) + "=" + std::string(30, 'a' + i % 26) + "\r\n";
    std::string plugin = "Plugin=" + std::string(4000, 'p') + "\r\n";
    body += plugin + "StructFile=a.csv;b.csv\r\n";
    open_with(body);

    // This is the 1000 generated keys plus Plugin and StructFile.
    EXPECT_EQ(settings_instance().entries.size(), 1002u);
    EXPECT_EQ(settings_lookup("Plugin").GetString(), std::string(4000, 'p'));
    // StructFile is never defined, so it is held as text straight from the load.
    EXPECT_EQ(settings_lookup("StructFile").type(), CSaveCast::type_text);
    // Closing an unchanged store must leave the file byte for byte as it was.
    EXPECT_EQ(close_and_read(), header + body);
}

TEST_F(SettingsStoreTest, LongValuesAndJapaneseTextSurvive)
{
    std::string japanese = "\x83\x76\x83\x89\x83\x4f\x83\x43\x83\x93\\\x95\x5c.dll";  // ends in a 0x5C trail byte
    std::string list;
    for (int i = 0; i < 200; ++i)
        list += "C:\\\x83\x76\x83\x89\x83\x4f\\p" + std::to_string(i) + ".dll;";
    open_with("FontName=\x82\x6c\x82\x72 \x83\x53\x83\x56\x83\x62\x83\x4e\r\n");
    settings_lookup("FontName").DefineString("FixedSys");
    settings_lookup("Plugin").SetString(list);
    settings_lookup("Tool").SetString(japanese);
    EXPECT_EQ(settings_lookup("Plugin").GetString(), list);
    // The list of 200 paths is written on one line, and each byte is kept as it was set, including
    // the 0x5C trail byte at the end of the Tool value.
    EXPECT_EQ(close_and_read(), header + "FontName=\x82\x6c\x82\x72 \x83\x53\x83\x56\x83\x62\x83\x4e\r\n"
                                         "Plugin=" + list + "\r\nTool=" + japanese + "\r\n");

    // A fresh open reads them back whole from the file.
    settings_open(path, section);
    EXPECT_EQ(settings_lookup("Plugin").GetString(), list);
    EXPECT_EQ(settings_lookup("Tool").GetString(), japanese);
}

TEST_F(SettingsStoreTest, MalformedEntriesAndLineBreaksDoNotCorruptTheFile)
{
    // Comment lines, lines without '=', and lines with an empty key are not loaded, so only A
    // becomes an entry, yet all of them are kept in the file.
    open_with(";comment=1\r\nNoEquals\r\n=novalue\r\nA=1\r\n");
    EXPECT_EQ(settings_instance().entries.size(), 1u);
    // The line break cuts the value to x, so A=2 never reaches the file.
    settings_lookup("ScriptArg").SetString("x\r\nA=2");
    EXPECT_EQ(close_and_read(), header + ";comment=1\r\nNoEquals\r\n=novalue\r\nA=1\r\nScriptArg=x\r\n");
}

TEST_F(SettingsStoreTest, GetCStringSharesOneBuffer)
{
    open_with("A=first\r\nB=second\r\n");
    const char* a = settings_lookup("A").GetCString();
    EXPECT_STREQ(a, "first");
    const char* b = settings_lookup("B").GetCString();
    // Every entry returns the same buffer, so a caller must copy the text before the next
    // GetCString call overwrites it.
    EXPECT_EQ(a, b);
    EXPECT_STREQ(a, "second");
}

TEST_F(SettingsStoreTest, OpeningAgainFlushesToThePreviousFile)
{
    open_with("A=1\r\n");
    settings_lookup("A").SetInt(2);
    std::string other = dir.file("other.ini");
    // Opening again first writes the held A=2 to the previous file, then starts with no entries
    // for the new one.
    settings_open(other, "s");
    EXPECT_EQ(read_file(path), header + "A=2\r\n");
    EXPECT_EQ(settings_lookup("A").type(), CSaveCast::type_none);
    settings_lookup("B").SetString("b");
    settings_close();
    EXPECT_EQ(read_file(other), "[s]\r\nB=b\r\n");
}

TEST_F(SettingsStoreTest, NoFileRunsOnDefaultsAndCreatesTheFile)
{
    // With no file there, nothing is loaded, the define takes its default, and close creates the
    // file starting with the header.
    settings_open(path, section);
    EXPECT_EQ(settings_lookup("FontSize").DefineInt(140), 140);
    EXPECT_EQ(settings_lookup("FontSize").GetInt(), 140);
    EXPECT_EQ(close_and_read(), header + "FontSize=140\r\n");
}

TEST_F(SettingsStoreTest, ValuesHeldBeforeOpeningGoNowhere)
{
    settings_close();
    *settings_instance().location = ini_location();
    settings_lookup("Early").SetInt(1);
    open_with("A=1\r\n");
    // Values held while no file was open are dropped by settings_open and never reach the file.
    EXPECT_EQ(settings_lookup("Early").type(), CSaveCast::type_none);
    EXPECT_EQ(close_and_read(), header + "A=1\r\n");
}

TEST(SettingsOpen, EmptyPathUsesTheProgramsIniFile)
{
    std::string own = program_folder() + "\\registory_tests.ini";
    // The file is deleted before and after the test, so a file left from an earlier run cannot
    // make the check pass.
    DeleteFileA(own.c_str());
    settings_open("", section);
    EXPECT_EQ(settings_instance().location->file_path, own);
    EXPECT_EQ(settings_instance().location->section, section);
    settings_lookup("Here").SetInt(1);
    settings_close();
    EXPECT_EQ(read_file(own), header + "Here=1\r\n");
    DeleteFileA(own.c_str());
}

namespace {

// The number of keys the round-saving child sets and the reading parent compares.
const int saved_keys = 40;

std::string saved_key(int i)
{
    char key[16];
    // The %02d format gives Key00 to Key39, so the names sort in the same order as their numbers.
    std::snprintf(key, sizeof key, "Key%02d", i);
    return key;
}

// Starts this test program in a child process running the tests of the filter,
// with the ini path in its environment.
bool start_child(const std::string& filter, const std::string& ini, PROCESS_INFORMATION& pi)
{
    // The variable is set only around CreateProcessA: the child inherits it in its environment,
    // and this process no longer has it afterwards.
    SetEnvironmentVariableA("DOVRA_SETTINGS_CHILD_INI", ini.c_str());
    char self[MAX_PATH];
    GetModuleFileNameA(nullptr, self, MAX_PATH);
    // The filter names a single disabled test and the flag lets gtest run it, so the child runs
    // only that test, which a normal run skips.
    std::string command = std::string("\"") + self + "\" --gtest_also_run_disabled_tests --gtest_filter=" + filter;
    STARTUPINFOA si = {sizeof si};
    pi = PROCESS_INFORMATION{};
    // CreateProcessA may modify the command line it is given, so a writable buffer is passed.
    bool started = CreateProcessA(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi);
    SetEnvironmentVariableA("DOVRA_SETTINGS_CHILD_INI", nullptr);
    return started;
}

} // namespace

// Run by SettingsExit below in a child process: opens the store and leaves it
// open, so only the process's own tear-down can write the values.
TEST(SettingsExitChild, DISABLED_LeavesTheStoreOpen)
{
    const char* path = std::getenv("DOVRA_SETTINGS_CHILD_INI");
    ASSERT_NE(path, nullptr);
    settings_open(path, section);
    // The file's FontSize=200 is kept, so the value written at exit is the same.
    settings_lookup("FontSize").DefineInt(140);
    settings_lookup("Tool").SetString("\x83\x63\x81\x5b\x83\x8b");
    // A lookup alone leaves Unread holding nothing, so it does not appear in the file.
    settings_lookup("Unread");
}

TEST(SettingsExit, HeldValuesReachTheFileAtProcessExit)
{
    temp_dir dir;
    std::string path = dir.file("exit.ini");
    write_file(path, header + "FontSize=200\r\nKeep=x\r\n");
    PROCESS_INFORMATION pi;
    ASSERT_TRUE(start_child("SettingsExitChild.DISABLED_LeavesTheStoreOpen", path, pi));
    EXPECT_EQ(WaitForSingleObject(pi.hProcess, 60000), WAIT_OBJECT_0);
    // This starts non-zero so that a failed GetExitCodeProcess does not look like a passing child.
    DWORD code = 1;
    GetExitCodeProcess(pi.hProcess, &code);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);

    EXPECT_EQ(code, 0u);
    // Tool is added at the end, while FontSize keeps its 200 and Keep stays as it was.
    EXPECT_EQ(read_file(path), header + "FontSize=200\r\nKeep=x\r\nTool=\x83\x63\x81\x5b\x83\x8b\r\n");
}

// Run by SettingsExit below in a child process: saves the store again and again,
// each save giving every key the number of the round.
TEST(SettingsExitChild, DISABLED_SavesRoundAfterRound)
{
    const char* path = std::getenv("DOVRA_SETTINGS_CHILD_INI");
    ASSERT_NE(path, nullptr);
    // Each round opens the store, sets every key to the round number and closes it, so every whole
    // save leaves all 40 keys equal.
    for (int round = 1; round <= 30; ++round) {
        settings_open(path, section);
        for (int i = 0; i < saved_keys; ++i)
            settings_lookup(saved_key(i)).SetInt(round);
        settings_close();
    }
}

// A program starting while another saves reads the settings of one save whole,
// never half of a save and half of the one before.
TEST(SettingsExit, AStartDuringAnotherProgramsSaveReadsOneWholeSave)
{
    temp_dir dir;
    std::string path = dir.file("shared.ini");
    std::string body = header;
    for (int i = 0; i < saved_keys; ++i)
        body += saved_key(i) + "=0\r\n";
    write_file(path, body);
    PROCESS_INFORMATION pi;
    ASSERT_TRUE(start_child("SettingsExitChild.DISABLED_SavesRoundAfterRound", path, pi));

    // This side only reads: what it holds is not written back.
    settings_instance().write_back = false;
    int reads = 0, mixed = 0;
    std::string example;
    // The child ends the loop by finishing its rounds.
    while (WaitForSingleObject(pi.hProcess, 0) == WAIT_TIMEOUT) {
        // Each pass reloads the section from the file; because write_back is off, the reopen
        // writes nothing to the file first.
        settings_open(path, section);
        ++reads;
        std::string first = settings_lookup(saved_key(0)).GetString();
        // Every key is compared with Key00, stopping at the first difference; only the first mixed
        // read is kept for the failure message.
        for (int i = 1; i < saved_keys; ++i) {
            std::string value = settings_lookup(saved_key(i)).GetString();
            if (value != first) {
                if (++mixed == 1)
                    example = saved_key(0) + "=" + first + ", " + saved_key(i) + "=" + value;
                break;
            }
        }
    }
    settings_close();
    // Write-back is switched back on only after the close, so that close writes nothing either.
    settings_instance().write_back = true;
    DWORD code = 1;
    GetExitCodeProcess(pi.hProcess, &code);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    EXPECT_EQ(code, 0u);
    EXPECT_EQ(mixed, 0) << "of " << reads << " reads, e.g. " << example;
    settings_open(path, section);
    settings_instance().write_back = false;
    // After the child's 30 rounds, the last key must hold the final round.
    EXPECT_EQ(settings_lookup(saved_key(saved_keys - 1)).GetString(), "30");
    settings_close();
    settings_instance().write_back = true;
}
