#pragma once

// Some of the tracer's kernels have a second form for x86-64 processors with
// AVX2 (256-bit vectors of four doubles or eight 32-bit integers), compiled
// for that instruction set alone and chosen when the program runs. The plain
// forms are the reference; both make the same operations in the same order
// (no fused multiply-adds either way), so they give the same bits.
#if (defined(__GNUC__) || defined(__clang__)) && defined(__x86_64__)
#define BRELLOC_AVX2 1
#define BRELLOC_AVX2_TARGET __attribute__((target("avx2")))

namespace brelloc {

// Whether this processor (and its operating system) runs AVX2 code, and the
// environment does not ask for the plain forms (BRELLOC_TRACER_PLAIN=1).
bool HasAvx2();

} // namespace brelloc
#endif
