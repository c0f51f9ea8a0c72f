#pragma once
// What the processor offers beyond baseline x86-64, asked once. The wider kernels are
// chosen at run time with these and give the same results as the baseline ones.
//
// PICKWISE_CPU caps what is used, so that the narrower kernels can be checked and timed
// on a processor that has the wider ones: "baseline" (SSE2 only), "ssse3", "avx2" (no
// dot-product instructions), "avx512vnni" (the dot products only in their AVX-512
// encoding); unset or anything else, all the processor has.
#include <cstdlib>
#include <cstring>

namespace pickwise {

enum class CpuLevel { baseline, ssse3, avx2, avx512vnni, all };

inline CpuLevel cpu_level_cap() {
  static const CpuLevel cap = [] {
    const char* value = std::getenv("PICKWISE_CPU");
    if (value == nullptr) return CpuLevel::all;
    if (std::strcmp(value, "baseline") == 0) return CpuLevel::baseline;
    if (std::strcmp(value, "ssse3") == 0) return CpuLevel::ssse3;
    if (std::strcmp(value, "avx2") == 0) return CpuLevel::avx2;
    if (std::strcmp(value, "avx512vnni") == 0) return CpuLevel::avx512vnni;
    return CpuLevel::all;
  }();
  return cap;
}

// The byte dot-product instructions on 256-bit registers, in either encoding.
enum class CpuDotProduct { none, avx_vnni, avx512_vnni };

#if defined(__GNUC__) && defined(__x86_64__)
inline bool cpu_has_avx2() {
  // __builtin_cpu_init: asked before static constructors ran, the answer would be empty.
  static const bool has = [] {
    __builtin_cpu_init();
    return cpu_level_cap() >= CpuLevel::avx2 && __builtin_cpu_supports("avx2") != 0;
  }();
  return has;
}

inline bool cpu_has_ssse3() {
  static const bool has = [] {
    __builtin_cpu_init();
    return cpu_level_cap() >= CpuLevel::ssse3 && __builtin_cpu_supports("ssse3") != 0;
  }();
  return has;
}

inline CpuDotProduct cpu_dot_product_kind() {
  static const CpuDotProduct kind = [] {
    __builtin_cpu_init();
    const CpuLevel cap = cpu_level_cap();
    if (cap < CpuLevel::avx512vnni || !__builtin_cpu_supports("avx2")) return CpuDotProduct::none;
    if (cap == CpuLevel::all && __builtin_cpu_supports("avxvnni")) return CpuDotProduct::avx_vnni;
    if (__builtin_cpu_supports("avx512vnni") && __builtin_cpu_supports("avx512vl")) return CpuDotProduct::avx512_vnni;
    return CpuDotProduct::none;
  }();
  return kind;
}
#else
inline bool cpu_has_avx2() { return false; }
inline bool cpu_has_ssse3() { return false; }
inline CpuDotProduct cpu_dot_product_kind() { return CpuDotProduct::none; }
#endif

}  // namespace pickwise
