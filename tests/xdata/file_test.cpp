/*
 * Tests file input and output of the data classes. XDtMem is covered loading whole, cut to its
 * capacity or failing, saving ranges and the effect on the modified state, and failed saves onto a
 * folder, a busy file or a read-only file. Saving under a double-byte folder name is checked too.
 * XDtMap is covered mapping small, empty, missing and over-4-GiB files in pages, and patching the
 * mapped file with WriteBack; the load-error handler, write_beside_then_replace and folder_of are
 * tested as well. The fixture installs a handler that records messages instead of showing them and
 * puts the previous one back after each test. files_in counts the plain files in a folder, which
 * shows that no temporary file stays behind.
 */
#include "xdata/file_commit.h"
#include "xdata/load_error.h"
#include "xdata/xdt_map.h"
#include "xdata/xdt_mem.h"
#include "test_support.h"
#include "xdata_test_util.h"

#include <gtest/gtest.h>
#include <windows.h>
#include <cstdio>
#include <string>

using namespace tarno::xdata;
using testing_support::read_file;
using testing_support::temp_dir;
using testing_support::write_file;

namespace {

// record_load_error receives only the message, so the messages collect in this namespace-level
// vector, which SetUp empties before each test.
std::vector<std::string> load_errors;
void record_load_error(const char* message) { load_errors.push_back(message); }

// Load errors are collected instead of shown.
class XDataFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        load_errors.clear();
        // set_load_error_handler answers the handler it replaces, which TearDown installs again.
        previous_ = set_load_error_handler(&record_load_error);
    }
    void TearDown() override { set_load_error_handler(previous_); }

    static int files_in(const std::string& folder)
    {
        WIN32_FIND_DATAA fd;
        HANDLE h = FindFirstFileA((folder + "\\*").c_str(), &fd);
        int n = 0;
        if (h != INVALID_HANDLE_VALUE) {
            // Counts plain files only; ".", ".." and subfolders carry the directory attribute and
            // are left out.
            do
                n += !(fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
            while (FindNextFileA(h, &fd));
            FindClose(h);
        }
        return n;
    }

    temp_dir dir_;
    load_error_handler previous_ = nullptr;
};

std::string text_of(const XDtBase& d)
{
    return std::string(reinterpret_cast<const char*>(d.GetData()), d.GetSize());
}

} // namespace

TEST_F(XDataFiles, MemLoadWholeTruncatedAndFailed)
{
    std::string path = dir_.file("a.bin");
    write_file(path, "0123456789");
    XDtMem m(16);
    m.undo_enabled = true;
    m.SetAt(0, 'z', true);
    // 10 bytes fit in 16, so the load is whole; it replaces the edited buffer and empties the undo
    // journal.
    EXPECT_EQ(m.Load(path.c_str()), load_whole);
    EXPECT_EQ(text_of(m), "0123456789");
    EXPECT_TRUE(m.GetUndoHistory().records().empty());

    XDtMem small(4);
    // Capacity 4 against a 10-byte file: the first 4 bytes are kept and the result says truncated.
    EXPECT_EQ(small.Load(path.c_str()), load_truncated);
    EXPECT_EQ(text_of(small), "0123");

    XDtMem exact(10);
    // A file exactly as large as the capacity counts as whole, not truncated.
    EXPECT_EQ(exact.Load(path.c_str()), load_whole);

    m.SetAt(0, 'y', true);
    // A missing file reports exactly one error and leaves both the buffer and the journal as they
    // were, including the 'y' edit.
    EXPECT_EQ(m.Load(dir_.file("missing.bin").c_str()), load_failed);
    EXPECT_EQ(load_errors.size(), 1u);
    EXPECT_EQ(m.GetUndoHistory().records().size(), 1u); // buffer and journal unchanged
    EXPECT_EQ(text_of(m), "y123456789");
}

// A file whose directory entry shows no size (Linux's /proc, seen through Wine's Z:
// drive) but holds more than the buffer: calling it whole would let a save cut it.
TEST_F(XDataFiles, MemLoadTellsTruncationWithoutTheDirectorySize)
{
    const char* path = "Z:\\proc\\cpuinfo";
    FILE* probe = std::fopen(path, "rb");
    if (!probe)
        GTEST_SKIP() << "no Z: drive";
    std::fclose(probe);
    XDtMem m(4);
    EXPECT_EQ(m.Load(path), load_truncated);
    EXPECT_EQ(m.GetSize(), 4u);
}

TEST_F(XDataFiles, SaveRangesAndJournal)
{
    std::string path = dir_.file("out.bin");
    XDtMem m(16);
    m.undo_enabled = true;
    m.Assign(reinterpret_cast<const unsigned char*>("abcdef"), 6);
    m.SetAt(0, 'A', true);
    EXPECT_TRUE(m.IsModified());

    // A part written elsewhere leaves the edits unsaved: only the whole data counts.
    EXPECT_TRUE(m.Save(path.c_str(), 1, 3));
    EXPECT_EQ(read_file(path), "bcd");
    EXPECT_TRUE(m.IsModified());
    EXPECT_TRUE(m.Save(path.c_str(), 2, 100)); // clipped, never padded
    EXPECT_EQ(read_file(path), "cdef");
    EXPECT_TRUE(m.IsModified());
    EXPECT_TRUE(m.Save(path.c_str(), 0, 0xFFFFFFFFu)); // the whole data, not nothing
    EXPECT_EQ(read_file(path), "Abcdef");
    EXPECT_FALSE(m.IsModified());
    m.SetAt(1, 'B', true);
    // 0 to 5 covers all six bytes, so this counts as the whole data and clears the modified state.
    EXPECT_TRUE(m.Save(path.c_str(), 0, 5));
    EXPECT_FALSE(m.IsModified());
    // A start equal to the size with an end below it gives an empty file; a start past the size (7
    // on 6 bytes) is refused.
    EXPECT_TRUE(m.Save(path.c_str(), 6, 5)); // empty range gives an empty file
    EXPECT_EQ(read_file(path), "");
    EXPECT_FALSE(m.Save(path.c_str(), 7, 5));
    XDtMem none(0u);
    // A buffer of capacity 0 refuses even the range 0 to 0.
    EXPECT_FALSE(none.Save(path.c_str(), 0, 0));
    EXPECT_EQ(files_in(dir_.path()), 1); // no temporary file left behind
}

TEST_F(XDataFiles, FailedSaveKeepsTheOriginalAndStaysModified)
{
    XDtMem m(16);
    m.undo_enabled = true;
    m.Assign(reinterpret_cast<const unsigned char*>("new"), 3);
    m.SetAt(0, 'N', true);

    // Target is a folder: nothing can replace it.
    std::string folder = dir_.file("sub");
    CreateDirectoryA(folder.c_str(), nullptr);
    write_file(folder + "\\keep.txt", "kept");
    // A folder cannot be replaced by a file: Save fails, the data stays modified and the folder's
    // contents stay.
    EXPECT_FALSE(m.Save(folder.c_str(), 0, 2));
    EXPECT_TRUE(m.IsModified());
    EXPECT_EQ(read_file(folder + "\\keep.txt"), "kept");

    // Target held open without sharing by someone else.
    std::string busy = dir_.file("busy.bin");
    write_file(busy, "original");
    // Share mode 0 admits no other opener, so the save cannot replace the file while this handle
    // is open.
    HANDLE h = CreateFileA(busy.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    EXPECT_FALSE(m.Save(busy.c_str(), 0, 2));
    CloseHandle(h);
    EXPECT_EQ(read_file(busy), "original");
    EXPECT_TRUE(m.IsModified());

    // A missing folder path fails before anything is made; busy.bin is then the only file left.
    EXPECT_FALSE(m.Save(dir_.file("no\\such\\folder.bin").c_str(), 0, 2));
    EXPECT_EQ(files_in(dir_.path()), 1); // only busy.bin: no temporary file left
}

TEST_F(XDataFiles, ReadOnlyTargetIsNeitherReplacedNorLeftWithATemporaryFile)
{
    std::string path = dir_.file("rom.bin");
    write_file(path, "original");
    ASSERT_TRUE(SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY));

    XDtMem m(16);
    m.undo_enabled = true;
    m.Assign(reinterpret_cast<const unsigned char*>("new"), 3);
    m.SetAt(0, 'N', true);
    // Refused for the read-only target; write_beside_then_replace below does not even call the
    // writer, so no temporary file appears.
    EXPECT_FALSE(m.Save(path.c_str(), 0, 2));
    EXPECT_TRUE(m.IsModified());

    bool called = false;
    EXPECT_FALSE(write_beside_then_replace(path.c_str(), [&](const char*) {
        called = true;
        return true;
    }));
    EXPECT_FALSE(called);

    EXPECT_EQ(read_file(path), "original");
    EXPECT_NE(GetFileAttributesA(path.c_str()) & FILE_ATTRIBUTE_READONLY, 0u);
    EXPECT_EQ(files_in(dir_.path()), 1);
    SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST_F(XDataFiles, SaveIntoAFolderWithADoubleByteName)
{
    // 0x95 0x5C is one Shift_JIS character whose trail byte is a backslash.
    std::string folder = dir_.file("\x95\x5C");
    ASSERT_TRUE(CreateDirectoryA(folder.c_str(), nullptr));
    std::string path = folder + "\\d.bin";
    XDtMem m(4);
    m.Assign(reinterpret_cast<const unsigned char*>("xyz"), 3);
    EXPECT_TRUE(m.Save(path.c_str(), 0, 2));
    EXPECT_EQ(read_file(path), "xyz");
    // Only d.bin: the temporary file was moved into place, not left beside it.
    EXPECT_EQ(files_in(folder), 1);
}

TEST_F(XDataFiles, MapWholeEmptyAndMissing)
{
    std::string path = dir_.file("m.bin");
    write_file(path, "mapped bytes");
    XDtMap map;
    EXPECT_EQ(map.GetData(), nullptr);
    // Before any load there is no data, yet the page count already reads 1.
    EXPECT_EQ(map.GetPageCount(), 1u);
    EXPECT_EQ(map.Load(path.c_str()), load_whole);
    EXPECT_EQ(text_of(map), "mapped bytes");
    EXPECT_EQ(map.GetCapacity(), 12u);
    EXPECT_EQ(map.GetPageSize(), 12u);
    EXPECT_EQ(map.GetTotalSize(), 12u);
    // A mapped file is read-only for edits.
    EXPECT_FALSE(map.IsEditable());
    EXPECT_TRUE(map.SelectPage(0));
    EXPECT_FALSE(map.SelectPage(1));

    std::string copy = dir_.file("copy.bin");
    // Inclusive range 7 to 11 of "mapped bytes" is "bytes".
    EXPECT_TRUE(map.Save(copy.c_str(), 7, 11));
    EXPECT_EQ(read_file(copy), "bytes");

    std::string empty = dir_.file("empty.bin");
    write_file(empty, "");
    EXPECT_EQ(map.Load(empty.c_str()), load_whole);
    // An empty file gives non-null data of size 0, which tells a loaded empty file apart from
    // nothing loaded.
    EXPECT_NE(map.GetData(), nullptr);
    EXPECT_EQ(map.GetSize(), 0u);
    EXPECT_EQ(map.GetPageCount(), 1u);
    EXPECT_EQ(std::string(map.ToHexText(0, 10, 4, 16)), "");

    EXPECT_EQ(map.Load(dir_.file("missing").c_str()), load_failed);
    EXPECT_EQ(load_errors.size(), 1u);
    EXPECT_FALSE(load_errors[0].empty());
    // A failed load also drops the earlier mapping: null data and size 0.
    EXPECT_EQ(map.GetData(), nullptr);
    EXPECT_EQ(map.GetSize(), 0u);
    map.Release();
    EXPECT_TRUE(map.GetFileName().empty());
}

TEST_F(XDataFiles, MapFileAbove4GiBInWindows)
{
    // Sparse file of 4 GiB + 88 MiB: the whole view is impossible in 32 bits.
    std::string path = dir_.file("big.bin");
    HANDLE h = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    DWORD ret;
    // Sparse, so the unwritten gigabytes need no disk space where the file system supports it.
    DeviceIoControl(h, FSCTL_SET_SPARSE, nullptr, 0, nullptr, 0, &ret, nullptr);
    const unsigned long long size = 0x100000000ull + 88 * 0x100000ull;
    LARGE_INTEGER at;
    at.QuadPart = size - 4;
    SetFilePointerEx(h, at, nullptr, FILE_BEGIN);
    DWORD written;
    WriteFile(h, "TAIL", 4, &written, nullptr);
    // 0x10000000 is 256 MiB, the page size expected below, so "PG1!" is the start of page 1.
    at.QuadPart = 0x10000000;
    SetFilePointerEx(h, at, nullptr, FILE_BEGIN);
    WriteFile(h, "PG1!", 4, &written, nullptr);
    CloseHandle(h);

    XDtMap map;
    ASSERT_EQ(map.Load(path.c_str()), load_paged);
    EXPECT_EQ(map.GetPageSize(), 0x10000000u);
    // 16 full 256 MiB pages make the first 4 GiB, and the 88 MiB left form a 17th, which is index
    // 16.
    EXPECT_EQ(map.GetPageCount(), 17u);
    EXPECT_EQ(map.GetTotalSize(), size);
    EXPECT_TRUE(map.SelectPage(1));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(map.GetData()), 4), "PG1!");
    EXPECT_TRUE(map.SelectPage(16));
    EXPECT_EQ(map.GetCurrentPage(), 16u);
    EXPECT_EQ(map.GetSize(), 88u * 0x100000u);
    EXPECT_EQ(map.GetCapacity(), 88u * 0x100000u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(map.GetData()) + map.GetSize() - 4, 4), "TAIL");
    // A page past the last is refused and the current page stays 16.
    EXPECT_FALSE(map.SelectPage(17));
    EXPECT_EQ(map.GetCurrentPage(), 16u);
    map.Release();
    DeleteFileA(path.c_str());
}

TEST_F(XDataFiles, WriteBackPatchesTheFile)
{
    std::string path = dir_.file("w.bin");
    write_file(path, "0123456789");
    XDtMap map;
    ASSERT_EQ(map.Load(path.c_str()), load_whole);
    XDtMem patch("41 42 43 44");

    // The mapped window is 10 bytes long, and 8 + 4 = 12 goes past it.
    EXPECT_FALSE(map.WriteBack(8, patch));          // passes the window's end
    // 0xFFFFFFFE + 4 wraps to 2 in 32 bits, which would pass an end check that ignores wrapping.
    EXPECT_FALSE(map.WriteBack(0xFFFFFFFEu, patch)); // would wrap in 32 bits
    XDtMem empty(4);
    // A buffer with capacity but no bytes is refused as a patch.
    EXPECT_FALSE(map.WriteBack(0, empty));
    EXPECT_EQ(read_file(path), "0123456789");
    EXPECT_EQ(text_of(map), "0123456789"); // still open read-only

    // 6 + 4 = 10 ends exactly at the window's end and is accepted; the mapping shows the new bytes
    // and keeps its file name.
    EXPECT_TRUE(map.WriteBack(6, patch));
    EXPECT_EQ(text_of(map), "012345ABCD");
    EXPECT_EQ(map.GetFileName(), path);
    EXPECT_EQ(read_file(path), "012345ABCD");

    // Reading with sharing is still allowed; writing is the owner's alone.
    HANDLE h = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    EXPECT_NE(h, INVALID_HANDLE_VALUE);
    CloseHandle(h);

    // Patching from the object's own bytes.
    EXPECT_TRUE(map.WriteBack(0, map));
    EXPECT_EQ(read_file(path), "012345ABCD");
}

TEST_F(XDataFiles, LoadErrorHandlerSeam)
{
    // SetUp already installed record_load_error, so setting it again answers that same handler.
    EXPECT_EQ(set_load_error_handler(&record_load_error), &record_load_error);
    // report_load_error passes the message to the installed handler.
    report_load_error("x");
    ASSERT_EQ(load_errors.size(), 1u);
    EXPECT_EQ(load_errors[0], "x");
}

TEST_F(XDataFiles, WriterByNameReplacesTheTargetOnlyWhenItSucceeds)
{
    std::string path = dir_.file("image.mot");
    write_file(path, "old image");
    auto write_text = [](const char* temp, const char* text) {
        FILE* f = fopen(temp, "wb");
        if (!f)
            return false;
        fputs(text, f);
        fclose(f);
        return true;
    };
    // A writer that stops half-way: the old file stays, the partial one goes.
    EXPECT_FALSE(write_beside_then_replace(path.c_str(), [&](const char* temp) {
        write_text(temp, "S0");
        return false;
    }));
    EXPECT_EQ(read_file(path), "old image");
    EXPECT_EQ(files_in(dir_.path()), 1);

    // A writer that succeeds has its file take the target's place, and still only one file
    // remains.
    EXPECT_TRUE(write_beside_then_replace(path.c_str(), [&](const char* temp) { return write_text(temp, "new image"); }));
    EXPECT_EQ(read_file(path), "new image");
    EXPECT_EQ(files_in(dir_.path()), 1);

    // A folder that does not exist: nothing is written and nothing is called.
    bool called = false;
    // The folder is missing, so nothing is created and the writer is never called.
    EXPECT_FALSE(write_beside_then_replace(dir_.file("missing\\x.mot").c_str(), [&](const char*) {
        called = true;
        return true;
    }));
    EXPECT_FALSE(called);
}

// folder_of keeps a root's backslash ("C:\" stays "C:\") but gives a drive-relative name only its
// drive, a bare name ".", and accepts a forward slash as a separator.
TEST(FileCommit, TheNewFileIsMadeInTheTargetsOwnFolder)
{
    struct {
        const char* path;
        const char* folder;
    } cases[] = {
        {"C:\\dir\\a.bin", "C:\\dir"},
        {"C:\\a.bin", "C:\\"}, // the root, not the drive's current folder
        {"C:a.bin", "C:"},
        {"\\a.bin", "\\"},
        {"a.bin", "."},
        {"\\\\server\\share\\a.bin", "\\\\server\\share"},
        {"C:\\\x95\x5c\\a.bin", "C:\\\x95\x5c"}, // a trail byte 0x5C is no separator
        {"C:\\dir/a.bin", "C:\\dir"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(tarno::xdata::folder_of(c.path), c.folder) << c.path;
}
