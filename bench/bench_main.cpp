// Runs every registered benchmark, or those whose name contains argv[1].
#include "bench.h"
#include <cstring>

int main(int argc, char** argv)
{
    const char* filter = argc > 1 ? argv[1] : nullptr;
    bench::figure_output();
    for (const auto& e : bench::registry())
        if (!filter || std::strstr(e.name, filter))
            e.run();
    return 0;
}
