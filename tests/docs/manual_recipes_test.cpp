// The manual's recipe for flash images linked at 0x08000000, as a user follows it
// in the real dovra2.exe: -size 0x10000000 opens the image at its own addresses,
// and Ctrl+S writes the same records back (not the 128 MiB of fill bytes before
// them), with the S0 text and the start address the file had.
#include "manual_text.h"

#include "dialog_script.h"
#include "docs_program.h"
#include "mfc/dovra_wnd/command_ids.h"
#include "app/app_resource.h"
#include "app/view_messages.h"
#include "program_window.h"
#include "test_support.h"

#include <gtest/gtest.h>
#include <windows.h>
#include <prsht.h>

#include <map>
#include <sstream>
#include <string>

namespace {

// The data records (S1 to S3) of an S-record text, one per line.
std::string data_records(const std::string& text)
{
    std::istringstream in(text);
    std::string out;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.size() > 2 && line[0] == 'S' && line[1] >= '1' && line[1] <= '3')
            out += line + "\n";
    }
    return out;
}

// The text of the program's message box or question once it shows, answered No
// when it asks, else OK; empty when none came.
std::string answer_box(DWORD process)
{
    HWND box = testing_support::wait_dialog(process);
    if (!box)
        return std::string();
    char text[1024] = {};
    GetDlgItemTextA(box, 0xFFFF, text, sizeof text); // a message box's text item
    testing_support::press_in(box, GetDlgItem(box, IDNO) ? IDNO : IDOK);
    EXPECT_TRUE(testing_support::wait_closed(box));
    return manual::utf8_of_932(text);
}

// The data of each data record (its hex digits) by the record's address.
std::map<unsigned, std::string> record_data(const std::string& text)
{
    std::map<unsigned, std::string> out;
    std::istringstream in(data_records(text));
    for (std::string line; std::getline(in, line);) {
        const size_t digits = 2 * (line[1] - '0' + 1); // of the address: S1 4, S2 6, S3 8
        if (line.size() < 4 + digits + 2)
            continue;
        out[std::stoul(line.substr(4, digits), nullptr, 16)] = line.substr(4 + digits, line.size() - 4 - digits - 2);
    }
    return out;
}

const WPARAM command_file_open = 57601, command_options = 32771;

} // namespace

TEST(ManualRecipes, AnImageAt0x08000000OpensWithSizeAndSavesItsOwnRecords)
{
    testing_support::temp_dir dir;
    std::string image = dir.file("firmware.mot");
    std::string original = testing_support::read_file(manual::source_path("docs/manual/files/firmware.mot"));
    testing_support::write_file(image, original);
    ASSERT_NE(data_records(original).find("S31508000000"), std::string::npos);

    PROCESS_INFORMATION process = {};
    HWND frame = nullptr;
    // Read-only? No. Mark the loaded ranges? No (a save then writes the whole data).
    HWND view = manual::start_editing(
        " -ini \"" + dir.file("dovra2.ini") + "\" -size 0x10000000 \"" + image + "\"", 2, frame, process);
    if (!view) {
        manual::close_or_end(frame, process);
        return;
    }
    // Save is there only after a change: a 0 typed over the high nibble of the fill
    // byte at offset 0 changes nothing that is written. (The load leaves the cursor
    // on the image's first byte, so it goes to 0 first.)
    DeleteFileA(image.c_str());
    PostMessageA(view, WM_VIEW_JUMP, 1, 0);
    PostMessageA(view, WM_CHAR, '0', 0);
    PostMessageA(frame, WM_COMMAND, manual::command_file_save, 0);
    std::string saved;
    for (int i = 0; i < 1200 && data_records(saved).empty(); ++i) {
        Sleep(50);
        if (GetFileAttributesA(image.c_str()) != INVALID_FILE_ATTRIBUTES)
            saved = testing_support::read_file(image);
    }
    EXPECT_EQ(data_records(saved), data_records(original));
    // The header text padded to 11 characters, and the file's own start record.
    EXPECT_EQ(saved.compare(0, 32, "S00E00006669726D7761726520202034"), 0) << saved;
    EXPECT_NE(saved.find("\nS70508000000F2"), std::string::npos) << saved;

    manual::close_or_end(frame, process);
}

// The manual's recipe with the address mask, followed in the real dovra2.exe:
// RomAddrMaskRead=1 and the default buffer fold an image at 0x08000000 to offset 0.
// The display offset is typed on the options sheet as the page says (the field
// reads decimal: "0x08000000" is refused there, "8000000" is another address).
// The document counts as not read whole, so Ctrl+S goes to Save As, and there the
// offered offset 0x08000000 does not fit the buffer and becomes 0: the records are
// written at 0. File > Open of the same image reports the address overflow though
// every record came in. The page quotes every message the program shows.
TEST(ManualRecipes, AMaskedImageOpensAtZeroSavesOnlyThroughSaveAsAndThereAtZero)
{
    const std::string recipe = manual::section(manual::page("opening-and-saving.md"), "With the address mask");
    ASSERT_NE(recipe.find("RomAddrMaskRead=1"), std::string::npos);
    ASSERT_NE(recipe.find("0x08000000"), std::string::npos);
    const std::string typed_offset = "134217728"; // 0x08000000
    ASSERT_NE(recipe.find("type `" + typed_offset + "`"), std::string::npos);
    testing_support::temp_dir dir;
    const std::string image = dir.file("firmware.mot"), ini = dir.file("dovra2.ini"), saved = dir.file("saved.mot");
    const std::string original = testing_support::read_file(manual::source_path("docs/manual/files/firmware.mot"));
    testing_support::write_file(image, original);
    testing_support::write_file(ini, "[dovra\\Option]\r\nRomAddrMaskRead=1\r\n");

    PROCESS_INFORMATION process = {};
    const DWORD id = (testing_support::start_program_frame("dovra2.exe", " -ini \"" + ini + "\" \"" + image + "\"",
                                                           process),
                      process.dwProcessId);
    HWND frame = testing_support::find_window(id, "dovra#MainFrame", false);
    ASSERT_NE(frame, nullptr);
    // From the command line: read-only? No; mark the loaded ranges? No; nothing else.
    EXPECT_EQ(answer_box(id), "読み込み専用で開きますか？");
    EXPECT_EQ(answer_box(id), "読み込み範囲をマークしますか?");
    HWND view = nullptr;
    for (int i = 0; i < 600 && !(view = testing_support::view_in(frame)); ++i)
        Sleep(50);
    ASSERT_NE(view, nullptr);

    // ツール > オプション, the 詳細 page: the offset typed into "オフセット値(&O):", then OK.
    PostMessageA(frame, WM_COMMAND, command_options, 0);
    HWND sheet = testing_support::wait_dialog(id);
    ASSERT_NE(sheet, nullptr);
    SendMessageA(sheet, PSM_SETCURSEL, 2, 0);
    HWND page = reinterpret_cast<HWND>(SendMessageA(sheet, PSM_GETCURRENTPAGEHWND, 0, 0));
    ASSERT_NE(page, nullptr);
    SetDlgItemTextA(page, IDC_HV_ADDRESS_OFFSET, typed_offset.c_str());
    PostMessageA(sheet, PSM_PRESSBUTTON, PSBTN_OK, 0);
    ASSERT_TRUE(testing_support::wait_closed(sheet));

    // A change (a 4 typed over the high nibble of the first byte, 0x44, keeps the
    // bytes), then Ctrl+S: the message that the file was not read whole, then Save As.
    PostMessageA(view, WM_CHAR, '4', 0);
    PostMessageA(frame, WM_COMMAND, manual::command_file_save, 0);
    const std::string not_whole = answer_box(id);
    EXPECT_NE(not_whole.find("別の名前で保存してください"), std::string::npos) << not_whole;
    EXPECT_NE(recipe.find(not_whole), std::string::npos) << not_whole;
    HWND save_as = testing_support::wait_dialog(id);
    ASSERT_NE(save_as, nullptr);
    dialog_script::choose_type(save_as, 2); // モトローラSフォーマット形式
    dialog_script::choose_file(save_as, saved);
    // The save options offer the offset 0x08000000; OK, and it is corrected to 0.
    // The file dialog goes first, so that it is not taken for the options.
    EXPECT_TRUE(testing_support::wait_closed(save_as));
    HWND options = testing_support::wait_dialog(id);
    ASSERT_NE(options, nullptr);
    ASSERT_NE(options, save_as);
    EXPECT_EQ(testing_support::text_of(options, IDC_ROM_OFFSET), "08000000");
    testing_support::press_in(options, IDOK);
    EXPECT_TRUE(testing_support::wait_closed(options));
    const std::string corrected = answer_box(id);
    EXPECT_EQ(corrected, "ロードアドレス内に保存できないのでオフセットアドレスを0に補正します");
    EXPECT_NE(recipe.find("\"" + corrected + "\""), std::string::npos);
    std::string written;
    for (int i = 0; i < 600 && data_records(written).empty(); ++i) {
        Sleep(50);
        written = testing_support::read_file(saved);
    }
    // The same bytes, at 0 instead of 0x08000000.
    std::map<unsigned, std::string> at_zero;
    for (const auto& record : record_data(original))
        at_zero[record.first - 0x08000000] = record.second;
    EXPECT_EQ(record_data(written), at_zero) << written;
    EXPECT_EQ(testing_support::read_file(image), original);

    // File > Open with the S-record type: the address overflow is reported.
    PostMessageA(frame, WM_COMMAND, command_file_open, 0);
    HWND open = testing_support::wait_dialog(id);
    ASSERT_NE(open, nullptr);
    dialog_script::choose_type(open, 2);
    dialog_script::choose_file(open, image);
    EXPECT_TRUE(testing_support::wait_closed(open));
    const std::string over = answer_box(id);
    EXPECT_EQ(over, "アドレスオーバーを検出しました");
    EXPECT_NE(recipe.find("\"" + over + "\""), std::string::npos);
    EXPECT_EQ(answer_box(id), "読み込み範囲をマークしますか?");
    testing_support::close_program(frame, process);
}

// The first steps' jump as a user types it, in both programs: F5, the address in
// radix 16, Enter. The address field opens with the last jump's text selected, so
// what is typed replaces it; a second jump must not append to the first one's text.
TEST(ManualRecipes, F5AndTheTypedAddressJumpThereEveryTime)
{
    for (const char* program : {"dovra2.exe", "dovra.exe"}) {
        SCOPED_TRACE(program);
        testing_support::temp_dir dir;
        const std::string file = dir.file("data.bin");
        testing_support::write_file(file, std::string(0x10000, 'A'));
        PROCESS_INFORMATION process = {};
        HWND frame = testing_support::start_program_editing(program, " -ini \"" + dir.file("s.ini") + "\"", file,
                                                            process);
        ASSERT_NE(frame, nullptr);
        const struct {
            const char* typed;
            unsigned lowest_top, highest_top; // the rows the view may then start with
        } jumps[] = {{"8000", 0x7000, 0x8000}, {"100", 0, 0x100}, {"F000", 0xE000, 0xF000}};
        for (const auto& jump : jumps) {
            SCOPED_TRACE(jump.typed);
            testing_support::press_key_in_view(frame, VK_F5);
            HWND dialog = testing_support::wait_dialog(process.dwProcessId);
            ASSERT_NE(dialog, nullptr);
            HWND field = GetDlgItem(dialog, IDC_HV_ADDRESS);
            testing_support::type_into(field, jump.typed);
            // Read once the typed characters have all arrived.
            std::string shown = testing_support::text_of(dialog, IDC_HV_ADDRESS);
            for (int i = 0; i < 600 && shown.find(jump.typed) == std::string::npos; ++i) {
                Sleep(50);
                shown = testing_support::text_of(dialog, IDC_HV_ADDRESS);
            }
            EXPECT_EQ(shown, jump.typed);
            PostMessageA(field, WM_KEYDOWN, VK_RETURN, 1);
            PostMessageA(field, WM_KEYUP, VK_RETURN, 0xC0000001);
            EXPECT_TRUE(testing_support::wait_closed(dialog));
            const unsigned top = testing_support::top_row_address(frame);
            EXPECT_GE(top, jump.lowest_top);
            EXPECT_LE(top, jump.highest_top);
        }
        testing_support::close_program(frame, process);
    }
}

// The first steps' patch after a find: the match stays selected, so Escape first,
// then the typed digits overwrite the match byte by byte and nothing moves.
TEST(ManualRecipes, EscapeAfterAFindLetsTypingPatchTheMatchInPlace)
{
    testing_support::temp_dir dir;
    const std::string file = dir.file("letters.bin");
    PROCESS_INFORMATION process = {};
    HWND frame = testing_support::start_program_on_letters(
        "dovra2.exe", " -ini \"" + dir.file("s.ini") + "\"", file, process);
    ASSERT_NE(frame, nullptr);
    HWND view = testing_support::view_in(frame);
    const std::string before = testing_support::read_file(file);
    // "CD" selected, F3: the next "CD", at 28, is found and selected.
    PostMessageA(view, WM_VIEW_SELECT, 2, 2);
    testing_support::press_key_in_view(frame, VK_F3);
    testing_support::press_key_in_view(frame, VK_ESCAPE);
    testing_support::type_into(view, "0102");
    PostMessageA(frame, WM_COMMAND, manual::command_file_save, 0);
    std::string after = before;
    after[28] = 1;
    after[29] = 2;
    std::string saved;
    for (int i = 0; i < 600 && saved != after; ++i) {
        Sleep(50);
        saved = testing_support::read_file(file);
    }
    EXPECT_EQ(saved, after);
    testing_support::close_program(frame, process);
}
