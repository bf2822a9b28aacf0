// Marks of the real frame's view follow the bytes they cover: saving only the
// marked ranges after an insert keeps every byte.
#include "app/app_resource.h"
#include "app/child_view.h"
#include "app/data_file_reader.h"

#include "main_frame_fixture.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

using testing_support::write_file;

namespace {

unsigned char pattern_byte(unsigned i) { return static_cast<unsigned char>(i * 7 + i / 251); }

// 0x10000 bytes at 0x8000 as S2 records of 16 bytes.
std::string srecord_of_64k_at_8000()
{
    std::string text;
    char line[64];
    for (unsigned at = 0; at < 0x10000; at += 16) {
        unsigned address = 0x8000 + at;
        unsigned sum = 0x14 + (address >> 16) + ((address >> 8) & 0xFF) + (address & 0xFF);
        int n = std::snprintf(line, sizeof line, "S214%06X", address);
        for (unsigned k = 0; k < 16; ++k) {
            n += std::snprintf(line + n, sizeof line - n, "%02X", pattern_byte(at + k));
            sum += pattern_byte(at + k);
        }
        std::snprintf(line + n, sizeof line - n, "%02X\r\n", ~sum & 0xFF);
        text += line;
    }
    return text + "S804000000FB\r\n";
}

// Reads an Intel HEX file the way the program does.
bool read_intel_hex(const std::string& path, tarno::xdata::XDtMem& memory, dovra::loaded_data& loaded)
{
    tarno::xdata::XDtMap mapped;
    recording_prompt quiet;
    dovra::data_file_reader reader(memory, mapped, quiet);
    return reader.ReadIntelHexFile(path.c_str(), true, loaded);
}

} // namespace

TEST_F(MainFrameTest, SavingTheMarkedRangesAfterAnInsertKeepsEveryByte)
{
    std::string path = dir.file("image.mot");
    write_file(path, srecord_of_64k_at_8000());
    answers = {dovra::answer_no /* read-only? */, dovra::answer_yes /* mark the loaded range */};
    open({path});
    ASSERT_EQ(view().CountHighlights(tarno::mfc::dovra_wnd::HIGHLIGHT_USER_MARK), 1u);

    // Jump to 8040, insert mode, type CD.
    ASSERT_TRUE(view().JumpTo("8040"));
    if (!view().m_insert_mode)
        view().SendMessage(WM_KEYDOWN, VK_INSERT);
    ASSERT_TRUE(view().m_insert_mode);
    view().SendMessage(WM_CHAR, 'C');
    view().SendMessage(WM_CHAR, 'D');

    // Save As Intel HEX, only the marked ranges.
    std::string hex = dir.file("image.hex");
    prompt->answers = {dovra::answer_yes /* only the marked ranges */};
    ASSERT_TRUE(view().SaveByKind(hex, dovra::file_kind_intel_hex));
    EXPECT_EQ(prompt->asked.back(), unsigned(IDS_ASK_SAVE_MARKED));

    std::vector<unsigned char> expected;
    for (unsigned i = 0; i < 0x10000; ++i) {
        if (i == 0x40)
            expected.push_back(0xCD);
        expected.push_back(pattern_byte(i));
    }
    tarno::xdata::XDtMem memory(0x100000);
    dovra::loaded_data loaded;
    ASSERT_TRUE(read_intel_hex(hex, memory, loaded));
    ASSERT_EQ(loaded.ranges.size(), 1u);
    EXPECT_EQ(loaded.ranges[0].first, 0x8000u);
    EXPECT_EQ(loaded.ranges[0].last, 0x18000u); // 65,537 bytes
    ASSERT_EQ(memory.GetSize(), 0x18001u);
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), memory.GetData() + 0x8000));

    // Undo takes the byte (its two digits) and the mark's growth back; redo brings
    // both again.
    view().OnEditUndo();
    view().OnEditUndo();
    const tarno::mfc::dovra_wnd::highlight_range* mark = nullptr;
    for (const auto* h : view().m_highlights)
        if (h->kind == tarno::mfc::dovra_wnd::HIGHLIGHT_USER_MARK)
            mark = h;
    ASSERT_NE(mark, nullptr);
    EXPECT_EQ(mark->Last(), 0x17FFFu);
    view().OnEditRedo();
    view().OnEditRedo();
    EXPECT_EQ(mark->Last(), 0x18000u);
    EXPECT_EQ(mark->First(), 0x8000u);
}

TEST_F(MainFrameTest, WhatIsTypedOverAWholeMarkTakesItsPlace)
{
    std::string path = dir.file("small.mot");
    write_file(path, "S107001001020304DE\r\nS9030000FC\r\n"); // 01 02 03 04 at 0x10
    answers = {dovra::answer_no /* read-only? */, dovra::answer_yes /* mark the loaded range */};
    open({path});
    ASSERT_TRUE(view().SetSelection(0x10, 0x13));
    view().SendMessage(WM_CHAR, 'A');
    view().SendMessage(WM_CHAR, 'B');

    std::string hex = dir.file("small.hex");
    prompt->answers = {dovra::answer_yes /* only the marked ranges */};
    ASSERT_TRUE(view().SaveByKind(hex, dovra::file_kind_intel_hex));
    tarno::xdata::XDtMem memory(0x100000);
    dovra::loaded_data loaded;
    ASSERT_TRUE(read_intel_hex(hex, memory, loaded));
    ASSERT_EQ(loaded.ranges.size(), 1u);
    EXPECT_EQ(loaded.ranges[0].first, 0x10u);
    EXPECT_EQ(loaded.ranges[0].last, 0x10u);
    EXPECT_EQ(memory.GetData()[0x10], 0xAB);

    // Undo brings the four bytes and their mark back.
    view().OnEditUndo();
    view().OnEditUndo();
    ASSERT_EQ(view().CountHighlights(tarno::mfc::dovra_wnd::HIGHLIGHT_USER_MARK), 1u);
    for (const auto* h : view().m_highlights)
        if (h->kind == tarno::mfc::dovra_wnd::HIGHLIGHT_USER_MARK) {
            EXPECT_EQ(h->First(), 0x10u);
            EXPECT_EQ(h->Last(), 0x13u);
        }
}
