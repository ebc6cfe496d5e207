// BREMTOK_CLONES: the AVX2 and plain builds of a hot linear-algebra kernel, chosen at run time;
// one build only under AddressSanitizer. BREMTOK_WIDE_CLONES adds an AVX-512 build, whose 32
// registers hold the profile loops' lanes without spilling them (not in a tree built without it).
#pragma once

// GCC says that AddressSanitizer is on with __SANITIZE_ADDRESS__, clang only through __has_feature.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define BREMTOK_KERNELS_UNDER_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(BREMTOK_KERNELS_UNDER_ASAN)
#define BREMTOK_CLONES
#define BREMTOK_WIDE_CLONES
#elif defined(BREMTOK_NO_WIDE_KERNELS)
#define BREMTOK_CLONES __attribute__((target_clones("avx2", "default")))
#define BREMTOK_WIDE_CLONES BREMTOK_CLONES
#else
#define BREMTOK_CLONES __attribute__((target_clones("avx2", "default")))
#define BREMTOK_WIDE_CLONES __attribute__((target_clones("arch=x86-64-v4", "avx2", "default")))
#endif
