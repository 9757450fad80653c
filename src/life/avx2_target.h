// SPDX-License-Identifier: MIT
// Whether this build has the 256-bit and 512-bit paths (BRINDLEX_HAVE_AVX2:
// x86 only, and not with BRINDLEX_NO_SIMD), and the markers around them.
// Functions between BRINDLEX_AVX2_BEGIN and BRINDLEX_AVX2_END are compiled for
// processors with 256-bit registers, those between BRINDLEX_AVX512_BEGIN and
// BRINDLEX_AVX512_END for AVX-512F/BW/VL; their callers choose them at run time.
#pragma once

#if (defined(__x86_64__) || defined(__i386__)) && !defined(BRINDLEX_NO_SIMD)
#define BRINDLEX_HAVE_AVX2 1
#else
#define BRINDLEX_HAVE_AVX2 0
#endif
// WebAssembly's 128-bit registers, where the build asks for them (-msimd128).
#if defined(__wasm_simd128__) && !defined(BRINDLEX_NO_SIMD)
#define BRINDLEX_HAVE_WASM_SIMD 1
#else
#define BRINDLEX_HAVE_WASM_SIMD 0
#endif
// The 512-bit path takes 64-bit words out of its registers: x86-64 only.
#if BRINDLEX_HAVE_AVX2 && defined(__x86_64__)
#define BRINDLEX_HAVE_AVX512 1
#else
#define BRINDLEX_HAVE_AVX512 0
#endif

#if BRINDLEX_HAVE_AVX2
// clang takes the target through an attribute on every function, lambdas too.
#if defined(__clang__)
#define BRINDLEX_AVX2_BEGIN \
  _Pragma("clang attribute push(__attribute__((target(\"avx2\"))), apply_to = function)")
#define BRINDLEX_AVX2_END _Pragma("clang attribute pop")
// One string literal: _Pragma joins none.
// clang-format off
#define BRINDLEX_AVX512_BEGIN \
  _Pragma("clang attribute push(__attribute__((target(\"avx2,avx512f,avx512bw,avx512vl\"))), apply_to = function)")
// clang-format on
#define BRINDLEX_AVX512_END _Pragma("clang attribute pop")
#else
#define BRINDLEX_AVX2_BEGIN _Pragma("GCC push_options") _Pragma("GCC target(\"avx2\")")
#define BRINDLEX_AVX2_END _Pragma("GCC pop_options")
#define BRINDLEX_AVX512_BEGIN \
  _Pragma("GCC push_options") _Pragma("GCC target(\"avx2,avx512f,avx512bw,avx512vl\")")
#define BRINDLEX_AVX512_END _Pragma("GCC pop_options")
#endif
#endif
