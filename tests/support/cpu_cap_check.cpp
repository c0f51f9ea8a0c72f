// A run with PICKWISE_CPU capping the kernels at a level this processor does not reach would
// only run the narrower kernels again: the whole run is skipped instead, saying why, rather
// than passing as if that level had been checked.
#include <gtest/gtest.h>

#include <cstdlib>

#include "base/cpu_features.h"

namespace pickwise {
namespace {

// Whether the kernels picked under the cap are those of the capped level.
bool cap_is_reached(CpuLevel cap) {
  switch (cap) {
    case CpuLevel::ssse3: return cpu_has_ssse3();
    case CpuLevel::avx2: return cpu_has_avx2();
    case CpuLevel::avx512vnni: return cpu_dot_product_kind() == CpuDotProduct::avx512_vnni;
    case CpuLevel::baseline:
    case CpuLevel::all: break;
  }
  return true;
}

class CpuCapCheck final : public ::testing::Environment {
 public:
  void SetUp() override {
    if (cap_is_reached(cpu_level_cap())) return;
    GTEST_SKIP() << "PICKWISE_CPU=" << std::getenv("PICKWISE_CPU")
                 << ": this processor lacks the instructions of that level, so its kernels cannot run here";
  }
};

const ::testing::Environment* const registered = ::testing::AddGlobalTestEnvironment(new CpuCapCheck);

}  // namespace
}  // namespace pickwise
