// Processor features that the fast paths of the core choose at run time. The
// program is built for any i686 processor; code that needs a newer instruction set
// sits in its own functions (target attributes) and runs only when the processor
// reports the feature here.
#pragma once

namespace tarno {
namespace misc {

enum cpu_feature : unsigned {
    cpu_sse2 = 1u << 0,
    cpu_ssse3 = 1u << 1,
    cpu_sse41 = 1u << 2,
    cpu_pclmul = 1u << 3,
    cpu_avx2 = 1u << 4, // with the operating system saving the 256-bit registers
    cpu_sha = 1u << 5,
};

// The features the processor offers and the fast paths may use: the detected ones
// within the current limit. With the environment variable DOVRA_PORTABLE_CODE set to
// 1 at start-up the limit is 0, so every computation takes its portable path.
unsigned cpu_features();

inline bool cpu_has(unsigned features) { return (cpu_features() & features) == features; }

// Limits the features the fast paths may use (0: portable code only; ~0u: all that
// the processor offers). Tests run each path this way. Returns the previous limit.
unsigned limit_cpu_features(unsigned allowed);

} // namespace misc
} // namespace tarno
