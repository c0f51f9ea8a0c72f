#include "synth_args.h"

#include <charconv>
#include <cmath>
#include <cstdint>

namespace pickwise {

const char* const kSynthUsage =
    "usage: pickwise-synth --out SCREEN.png [--truth TRUTH.json] [--width W] [--height H]\n"
    "                      [--panels container|bag|both|none] [--fill RATIO] [--noise SIGMA]\n"
    "                      [--brightness FACTOR] [--seed N] [--data DIR] [--data-root ROOT]\n"
    "                      [--cover-bag-lines]\n"
    "Draws a synthetic game screen with the chest and/or inventory grids filled with\n"
    "catalog items, and writes what the detector must find in it.\n"
    "  --width, --height   screen size (default 1920x1080)\n"
    "  --panels            panels drawn (default both)\n"
    "  --fill              share of each grid's cells holding items, 0..1 (default 0.7)\n"
    "  --noise             gaussian sigma on the world and the icon art (default 0)\n"
    "  --brightness        factor on the world and the icon art (default 1)\n"
    "  --seed              picks the world and the items (default 1)\n"
    "  --data              the sample data folder (default: the build's sample)\n"
    "  --data-root         the data root holding collections.json (default: --data)\n"
    "  --cover-bag-lines   large items over the bag's first two rows\n";

namespace {

Result<double> parse_real(const std::string& flag, const std::string& text, double lo, double hi) {
  double v = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, v);
  if (ec != std::errc() || ptr != end || !std::isfinite(v) || v < lo || v > hi) {
    return Failure{flag + " expects a number from " + std::to_string(lo) + " to " + std::to_string(hi) + ", got '" +
                   text + "'"};
  }
  return v;
}

Result<std::uint64_t> parse_unsigned(const std::string& flag, const std::string& text, std::uint64_t lo,
                                     std::uint64_t hi) {
  std::uint64_t v = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, v);
  if (text.empty() || ec != std::errc() || ptr != end || v < lo || v > hi) {
    return Failure{flag + " expects a whole number from " + std::to_string(lo) + " to " + std::to_string(hi) +
                   ", got '" + text + "'"};
  }
  return v;
}

}  // namespace

Result<SynthArgs> parse_synth_args(const std::vector<std::string>& args, const std::filesystem::path& default_data) {
  SynthArgs out;
  out.data = default_data;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& flag = args[i];
    if (flag == "--help" || flag == "-h") {
      out.help = true;
      return out;
    }
    if (flag == "--cover-bag-lines") {
      out.options.cover_bag_lines = true;
      continue;
    }
    if (i + 1 >= args.size()) return Failure{flag.rfind("--", 0) == 0 ? flag + " needs a value" : "unknown argument '" + flag + "'"};
    const std::string& value = args[++i];
    if (flag == "--width" || flag == "--height") {
      auto v = parse_unsigned(flag, value, 16, 16384);
      if (!v) return Failure{v.error()};
      (flag == "--width" ? out.options.width : out.options.height) = static_cast<std::uint32_t>(*v);
    } else if (flag == "--panels") {
      if (value == "container") out.options.panels = SynthPanels::container;
      else if (value == "bag") out.options.panels = SynthPanels::bag;
      else if (value == "both") out.options.panels = SynthPanels::both;
      else if (value == "none") out.options.panels = SynthPanels::none;
      else return Failure{"--panels expects container, bag, both or none, got '" + value + "'"};
    } else if (flag == "--fill") {
      auto v = parse_real(flag, value, 0.0, 1.0);
      if (!v) return Failure{v.error()};
      out.options.fill = *v;
    } else if (flag == "--noise") {
      auto v = parse_real(flag, value, 0.0, 64.0);
      if (!v) return Failure{v.error()};
      out.options.noise = *v;
    } else if (flag == "--brightness") {
      auto v = parse_real(flag, value, 0.0, 8.0);
      if (!v) return Failure{v.error()};
      out.options.brightness = *v;
    } else if (flag == "--seed") {
      auto v = parse_unsigned(flag, value, 0, UINT64_MAX);
      if (!v) return Failure{v.error()};
      out.options.seed = *v;
    } else if (flag == "--data") {
      out.data = value;
    } else if (flag == "--data-root") {
      out.data_root = value;
    } else if (flag == "--out") {
      out.out = value;
    } else if (flag == "--truth") {
      out.truth = value;
    } else {
      return Failure{"unknown argument '" + flag + "'"};
    }
  }
  if (out.out.empty()) return Failure{"--out is required"};
  return out;
}

}  // namespace pickwise
