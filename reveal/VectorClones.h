#pragma once

// On x86-64 a function marked MIRAGEDOTS_VECTOR_CLONES is compiled twice,
// for the baseline and for AVX2 (twice the vector width), and the loader
// picks what the processor runs. GCC only: clang cannot yet clone member
// functions of a template, so a clang build (the fuzz targets') keeps the
// baseline loops. Only for integer loops, whose results cannot depend on
// the instructions chosen.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__) && defined(__linux__)
#define MIRAGEDOTS_VECTOR_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define MIRAGEDOTS_VECTOR_CLONES
#endif
