// Runs a check once for every code path the core may take on this processor: the
// portable code, SSE2 only, everything below AVX2, and everything there is. Paths the
// processor lacks fall back to the next lower one, so the check still passes there.
#pragma once
#include "misc/cpu_features.h"

#include <utility>

namespace testing_support {

struct code_path {
    const char* name;
    unsigned allowed;
};

const code_path code_paths[] = {
    {"portable", 0},
    {"sse2", tarno::misc::cpu_sse2},
    {"below avx2", ~unsigned(tarno::misc::cpu_avx2)},
    {"all", ~0u},
};

// Limits the processor features while it lives.
class code_path_scope {
public:
    explicit code_path_scope(const code_path& path) : previous_(tarno::misc::limit_cpu_features(path.allowed)) {}
    ~code_path_scope() { tarno::misc::limit_cpu_features(previous_); }
    code_path_scope(const code_path_scope&) = delete;
    code_path_scope& operator=(const code_path_scope&) = delete;

private:
    unsigned previous_;
};

} // namespace testing_support
