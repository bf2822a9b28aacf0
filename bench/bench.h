// Tiny benchmark registry: each bench_*.cpp registers functions that measure
// something and call report() once per figure.
#pragma once
#include <io.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace bench {

struct entry {
    const char* name;
    void (*run)();
};

inline std::vector<entry>& registry()
{
    static std::vector<entry> all;
    return all;
}

struct registrar {
    registrar(const char* name, void (*run)()) { registry().push_back({name, run}); }
};

// Seconds taken by the best of `rounds` calls of f.
inline double best_seconds(int rounds, const std::function<void()>& f)
{
    double best = 1e30;
    for (int i = 0; i < rounds; ++i) {
        auto t0 = std::chrono::steady_clock::now();
        f();
        std::chrono::duration<double> d = std::chrono::steady_clock::now() - t0;
        if (d.count() < best) best = d.count();
    }
    return best;
}

// The standard output the program was started with, duplicated before any
// benchmark runs: a frame's command console re-points the process's standard
// output at itself while the frame lives, and figures reported meanwhile would
// go into the console.
inline int figure_output()
{
    static const int fd = _dup(_fileno(stdout));
    return fd;
}

inline void report(const std::string& what, double value, const char* unit)
{
    char line[256];
    int n = std::snprintf(line, sizeof line, "%-64s %10.2f %s\n", what.c_str(), value, unit);
    if (n <= 0)
        return;
    unsigned size = n < static_cast<int>(sizeof line) ? static_cast<unsigned>(n) : sizeof line - 1;
    std::fflush(stdout);
    int fd = figure_output();
    if (fd < 0 || _write(fd, line, size) != static_cast<int>(size)) {
        std::fwrite(line, 1, size, stdout);
        std::fflush(stdout);
    }
}

// A line of text among the figures (why a figure is missing).
inline void note(const std::string& text)
{
    const std::string line = text + "\n";
    std::fflush(stdout);
    int fd = figure_output();
    if (fd < 0 || _write(fd, line.data(), static_cast<unsigned>(line.size())) != static_cast<int>(line.size())) {
        std::fwrite(line.data(), 1, line.size(), stdout);
        std::fflush(stdout);
    }
}

// n bytes of a xorshift sequence: random-looking, incompressible, repeatable.
inline std::vector<unsigned char> xorshift_bytes(size_t n, unsigned seed)
{
    std::vector<unsigned char> d(n);
    unsigned x = seed;
    for (auto& b : d) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        b = static_cast<unsigned char>(x);
    }
    return d;
}

// Volatile sink so that measured work is not optimised away.
inline void consume(unsigned long long v)
{
    static volatile unsigned long long sink;
    sink = sink + v;
}

} // namespace bench

#define BENCH_CAT2(a, b) a##b
#define BENCH_CAT(a, b) BENCH_CAT2(a, b)
#define BENCHMARK(name)                                                          \
    static void BENCH_CAT(bench_fn_, __LINE__)();                                \
    static bench::registrar BENCH_CAT(bench_reg_, __LINE__)(name, &BENCH_CAT(bench_fn_, __LINE__)); \
    static void BENCH_CAT(bench_fn_, __LINE__)()
