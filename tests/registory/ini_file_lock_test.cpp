#include "registory/ini_file_lock.h"
#include "test_support.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>

using namespace tarno::registory;
using testing_support::temp_dir;

namespace {

// Asks from a thread of its own (a mutex is recursive for its owner) whether the
// named mutex is free now, and releases it again when it was.
bool mutex_free_elsewhere(const std::string& name)
{
    struct probe {
        std::string name;
        bool free;
        static DWORD WINAPI run(void* p)
        {
            auto* self = static_cast<probe*>(p);
            HANDLE mutex = CreateMutexA(nullptr, FALSE, self->name.c_str());
            DWORD waited = WaitForSingleObject(mutex, 0);
            self->free = waited == WAIT_OBJECT_0 || waited == WAIT_ABANDONED;
            if (self->free)
                ReleaseMutex(mutex);
            CloseHandle(mutex);
            return 0;
        }
    } p = {name, false};
    HANDLE thread = CreateThread(nullptr, 0, probe::run, &p, 0, nullptr);
    EXPECT_EQ(WaitForSingleObject(thread, 30000), WAIT_OBJECT_0);
    CloseHandle(thread);
    return p.free;
}

} // namespace

TEST(IniFileLock, EverySpellingOfOneFileGivesOneName)
{
    temp_dir dir;
    const std::string file = dir.file("Shared.ini");
    const std::string name = ini_file_lock_name(file);
    std::string upper = file;
    for (char& c : upper)
        c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
    std::string slashes = file;
    for (char& c : slashes)
        c = c == '\\' ? '/' : c;
    const std::string same[] = {upper, slashes, dir.file("sub\\..\\shared.INI"), dir.file(".\\Shared.ini")};
    for (const std::string& path : same)
        EXPECT_EQ(ini_file_lock_name(path), name) << path;
    EXPECT_NE(ini_file_lock_name(dir.file("Shared2.ini")), name);
    EXPECT_NE(ini_file_lock_name(dir.file("Shared.ini.bak")), name);
    // A name the system accepts for any path, however long.
    EXPECT_EQ(name.find('\\'), std::string::npos);
    EXPECT_LT(ini_file_lock_name(dir.file(std::string(300, 'x'))).size(), 64u);
}

// The outermost scope owns the mutex until it ends; scopes inside it neither wait
// nor release it early.
TEST(IniFileLock, ScopesNestAndTheOutermostReleases)
{
    temp_dir dir;
    const std::string file = dir.file("t.ini");
    const std::string name = ini_file_lock_name(file);
    {
        ini_file_lock outer(file);
        EXPECT_TRUE(outer.held());
        EXPECT_FALSE(mutex_free_elsewhere(name));
        {
            ini_file_lock inner(file);
            EXPECT_TRUE(inner.held());
        }
        EXPECT_FALSE(mutex_free_elsewhere(name));
    }
    EXPECT_TRUE(mutex_free_elsewhere(name));
}

// A program that ended in the middle of a save leaves the mutex abandoned: the next
// one takes it at once.
TEST(IniFileLock, AnAbandonedMutexIsTakenOver)
{
    temp_dir dir;
    const std::string file = dir.file("t.ini");
    struct owner {
        std::string name;
        static DWORD WINAPI run(void* p)
        {
            // Ends holding the mutex: the handle closes with the process.
            CreateMutexA(nullptr, TRUE, static_cast<owner*>(p)->name.c_str());
            return 0;
        }
    } o = {ini_file_lock_name(file)};
    HANDLE thread = CreateThread(nullptr, 0, owner::run, &o, 0, nullptr);
    ASSERT_EQ(WaitForSingleObject(thread, 30000), WAIT_OBJECT_0);
    CloseHandle(thread);
    {
        ini_file_lock lock(file);
        EXPECT_TRUE(lock.held());
        EXPECT_FALSE(mutex_free_elsewhere(o.name));
    }
    EXPECT_TRUE(mutex_free_elsewhere(o.name));
}
