// Test tool: writes N bytes (digits cycling 0-9, with a zero byte at every 1000th
// place when "z" is given) to standard output, a line to standard error, and exits.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <io.h>

int main(int argc, char** argv)
{
    long n = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 100;
    bool zeros = argc > 2 && std::strcmp(argv[2], "z") == 0;
    _setmode(1, _O_BINARY);
    for (long i = 0; i < n; ++i)
        std::putchar(zeros && i % 1000 == 999 ? 0 : '0' + static_cast<int>(i % 10));
    std::fflush(stdout);
    std::fputs("to stderr\n", stderr);
    return 0;
}
