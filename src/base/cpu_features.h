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

#if defined(__GNUC__) && defined(__x86_64__)
#include <cpuid.h>
#endif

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

// What the processor reports through CPUID, each vector extension counted only when the
// operating system saves its registers (XGETBV): the kernels' choice rests on these.
struct CpuFeatures {
  bool ssse3 = false;
  bool avx2 = false;
  bool avx_vnni = false;     // VEX-encoded byte dot products
  bool avx512_vnni = false;  // EVEX-encoded byte dot products
  bool avx512_vl = false;    // AVX-512 instructions on 256-bit registers
};

#if defined(__GNUC__) && defined(__x86_64__)
// Asked directly rather than through the compilers' built-ins, which not every compiler
// version knows for every feature.
inline CpuFeatures read_cpu_features() {
  CpuFeatures f;
  unsigned a = 0, b = 0, c = 0, d = 0;
  if (!__get_cpuid(1, &a, &b, &c, &d)) return f;
  f.ssse3 = (c & (1u << 9)) != 0;
  const bool os_saves_registers = (c & (1u << 27)) != 0;  // OSXSAVE: XGETBV may be used
  const bool avx = (c & (1u << 28)) != 0;
  unsigned xcr0 = 0;
  if (os_saves_registers) {
    unsigned high = 0;
    __asm__ volatile("xgetbv" : "=a"(xcr0), "=d"(high) : "c"(0));
  }
  const bool ymm_saved = (xcr0 & 0x6u) == 0x6u;                 // SSE and AVX state
  const bool zmm_saved = ymm_saved && (xcr0 & 0xE0u) == 0xE0u;  // opmask, upper ZMM, ZMM16-31
  if (__get_cpuid_max(0, nullptr) < 7) return f;
  unsigned max_subleaf = 0, b7 = 0, c7 = 0;
  __cpuid_count(7, 0, max_subleaf, b7, c7, d);
  f.avx2 = avx && ymm_saved && (b7 & (1u << 5)) != 0;
  f.avx512_vnni = zmm_saved && (c7 & (1u << 11)) != 0;
  f.avx512_vl = zmm_saved && (b7 & (1u << 31)) != 0;
  if (max_subleaf >= 1) {
    unsigned a71 = 0;
    __cpuid_count(7, 1, a71, b, c, d);
    f.avx_vnni = ymm_saved && (a71 & (1u << 4)) != 0;
  }
  return f;
}
#else
inline CpuFeatures read_cpu_features() { return {}; }
#endif

inline const CpuFeatures& cpu_features() {
  static const CpuFeatures features = read_cpu_features();
  return features;
}

inline bool cpu_has_avx2() { return cpu_level_cap() >= CpuLevel::avx2 && cpu_features().avx2; }

inline bool cpu_has_ssse3() { return cpu_level_cap() >= CpuLevel::ssse3 && cpu_features().ssse3; }

inline CpuDotProduct cpu_dot_product_kind() {
  const CpuFeatures& f = cpu_features();
  const CpuLevel cap = cpu_level_cap();
  if (cap < CpuLevel::avx512vnni || !f.avx2) return CpuDotProduct::none;
  if (cap == CpuLevel::all && f.avx_vnni) return CpuDotProduct::avx_vnni;
  if (f.avx512_vnni && f.avx512_vl) return CpuDotProduct::avx512_vnni;
  return CpuDotProduct::none;
}

}  // namespace pickwise
