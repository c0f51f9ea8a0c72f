#pragma once
// One environment variable as the process sees it.
#include <filesystem>

namespace pickwise {

struct EnvVar {
  bool present = false;        // set, even to the empty string
  bool valid_unicode = true;   // the value converts to Unicode without loss
  std::filesystem::path value;
};

}  // namespace pickwise
