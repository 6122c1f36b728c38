#pragma once

// Compiles a function, with all that it inlines, a second time for processors with wide vectors. The choice is made
// when the program starts, and both give the same results. The sanitizers get the plain one, which tests it too.
#if defined(__x86_64__) && defined(__gnu_linux__) && !defined(__clang__) && !defined(__SANITIZE_ADDRESS__)
#define ALSO_FOR_WIDE_VECTORS [[gnu::target_clones("avx2", "default")]]
#else
#define ALSO_FOR_WIDE_VECTORS
#endif
