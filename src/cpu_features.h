#pragma once
// What the processor offers beyond baseline x86-64, asked once. The wider kernels are
// chosen at run time with these and give the same results as the baseline ones.
namespace pickwise {

#if defined(__GNUC__) && defined(__x86_64__)
inline bool cpu_has_avx2() {
  // __builtin_cpu_init: asked before static constructors ran, the answer would be empty.
  static const bool has = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0;
  }();
  return has;
}

inline bool cpu_has_ssse3() {
  static const bool has = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("ssse3") != 0;
  }();
  return has;
}
#else
inline bool cpu_has_avx2() { return false; }
inline bool cpu_has_ssse3() { return false; }
#endif

}  // namespace pickwise
