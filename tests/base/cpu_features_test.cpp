#include "base/cpu_features.h"

#include <gtest/gtest.h>

namespace pickwise {
namespace {

#if defined(__GNUC__) && defined(__x86_64__)
// CPUID read by hand gives what the compiler's own feature test says.
TEST(CpuFeatures, AgreeWithTheCompilersFeatureTest) {
  __builtin_cpu_init();
  const CpuFeatures f = read_cpu_features();
  EXPECT_EQ(f.ssse3, __builtin_cpu_supports("ssse3") != 0);
  EXPECT_EQ(f.avx2, __builtin_cpu_supports("avx2") != 0);
  EXPECT_EQ(f.avx512_vnni, __builtin_cpu_supports("avx512vnni") != 0);
  EXPECT_EQ(f.avx512_vl, __builtin_cpu_supports("avx512vl") != 0);
#if !defined(__clang__)  // clang learnt this name late
  EXPECT_EQ(f.avx_vnni, __builtin_cpu_supports("avxvnni") != 0);
#endif
}
#endif

}  // namespace
}  // namespace pickwise
