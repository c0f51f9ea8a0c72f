#pragma once
// The command line of pickwise-synth.
#include <filesystem>
#include <string>
#include <vector>

#include "common/synth_screen.h"
#include "base/result.h"

namespace pickwise {

struct SynthArgs {
  SynthOptions options;
  std::filesystem::path data;       // the sample data folder (the store as a directory)
  std::filesystem::path data_root;  // for collections.json; empty: the data folder
  std::filesystem::path out;        // screen PNG
  std::filesystem::path truth;      // ground-truth JSON; empty: not written
  bool help = false;
};

// Parses the arguments after the program name; `default_data` is the build's sample.
Result<SynthArgs> parse_synth_args(const std::vector<std::string>& args, const std::filesystem::path& default_data);

extern const char* const kSynthUsage;

}  // namespace pickwise
