// Test tool: writes N bytes (digits cycling 0-9, with a zero byte at every 1000th
// place when "z" is given) to standard output, a line to standard error, and exits.
// With a pause in ms as third argument it then waits that long and writes the N
// bytes once more (a command still running, and writing, after a capture gave up).
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <io.h>

static void print(long n, bool zeros)
{
    for (long i = 0; i < n; ++i)
        std::putchar(zeros && i % 1000 == 999 ? 0 : '0' + static_cast<int>(i % 10));
    std::fflush(stdout);
}

int main(int argc, char** argv)
{
    long n = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 100;
    bool zeros = argc > 2 && std::strcmp(argv[2], "z") == 0;
    long pause = argc > 3 ? std::strtol(argv[3], nullptr, 10) : -1;
    _setmode(1, _O_BINARY);
    print(n, zeros);
    std::fputs("to stderr\n", stderr);
    if (pause >= 0) {
        Sleep(static_cast<DWORD>(pause));
        print(n, zeros);
    }
    return 0;
}
