// The manual's recipe for flash images linked at 0x08000000, as a user follows it
// in the real dovra2.exe: -size 0x10000000 opens the image at its own addresses,
// and Ctrl+S writes the same records back (not the 128 MiB of fill bytes before
// them), with the S0 text and the start address the file had.
#include "manual_text.h"

#include "docs_program.h"
#include "test_support.h"

#include <gtest/gtest.h>
#include <windows.h>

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
    // Save is there only after a change. The load put the cursor on the image's
    // first byte (0x44 at 0x08000000): a 4 typed over its high nibble changes
    // nothing that is written (typed anywhere else, it would be written).
    DeleteFileA(image.c_str());
    PostMessageA(view, WM_CHAR, '4', 0);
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
