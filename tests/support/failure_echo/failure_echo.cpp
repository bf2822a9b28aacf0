// Linked into every test program: a failed check is also written to the standard
// output the program started with. The consoles under test re-point standard output
// at a pipe of their own while they run, and what the test framework prints then
// lands in a console window instead of the test's log.
#include <gtest/gtest.h>

#include <windows.h>
#include <io.h>

#include <string>

namespace {

class failure_echo : public testing::EmptyTestEventListener {
public:
    failure_echo(HANDLE started, HANDLE copy) : started_(started), out_(copy) {}

    void OnTestPartResult(const testing::TestPartResult& result) override
    {
        if (!result.failed() || !elsewhere())
            return;
        const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
        std::string text = "[ failure while standard output was elsewhere ] ";
        if (test)
            text += std::string(test->test_suite_name()) + "." + test->name() + " ";
        text += std::string(result.file_name() ? result.file_name() : "?") + ":" +
                std::to_string(result.line_number()) + "\n" + result.message() + "\n";
        DWORD wrote = 0;
        WriteFile(out_, text.data(), static_cast<DWORD>(text.size()), &wrote, nullptr);
    }

private:
    // Whether standard output now leads somewhere else than where it started. The
    // consoles only ever put a pipe there, so a file or a console of the start's kind
    // is taken as the same place (Wine gives no file identity for these handles).
    bool elsewhere() const
    {
        HANDLE now = reinterpret_cast<HANDLE>(_get_osfhandle(1));
        if (now == INVALID_HANDLE_VALUE)
            return true;
        DWORD kind = GetFileType(now);
        if (kind != GetFileType(out_))
            return true;
        return kind == FILE_TYPE_PIPE && now != started_;
    }

    HANDLE started_;
    HANDLE out_;
};

struct install {
    install()
    {
        HANDLE started = reinterpret_cast<HANDLE>(_get_osfhandle(1));
        HANDLE copy = nullptr;
        if (started == INVALID_HANDLE_VALUE ||
            !DuplicateHandle(GetCurrentProcess(), started, GetCurrentProcess(), &copy, 0, FALSE,
                             DUPLICATE_SAME_ACCESS))
            return;
        testing::UnitTest::GetInstance()->listeners().Append(new failure_echo(started, copy));
    }
} installed;

} // namespace
