// pickwise-synth: draws a synthetic game screen and its ground truth.
#include <cstdio>
#include <string>
#include <vector>

#include "common/png_write.h"
#include "common/synth_plan.h"
#include "common/synth_render.h"
#include "common/synth_source.h"
#include "common/synth_truth.h"
#include "common/tool_main.h"
#include "synth_args.h"

#ifndef PICKWISE_BUILD_SAMPLE_DIR
#define PICKWISE_BUILD_SAMPLE_DIR "sample-data"
#endif

using pickwise::tools::fail;

int main(int argc, char** argv) {
  using namespace pickwise;
  std::vector<std::string> raw(argv + 1, argv + argc);
  Result<SynthArgs> args = parse_synth_args(raw, PICKWISE_BUILD_SAMPLE_DIR);
  if (!args) {
    std::fputs(kSynthUsage, stderr);
    return fail(args.error());
  }
  if (args->help) {
    std::fputs(kSynthUsage, stdout);
    return 0;
  }

  Result<SynthSource> source = load_synth_source(args->data, args->data_root);
  if (!source) return fail(source.error());
  const SynthPlan plan = plan_screen(*source, args->options);
  const RgbaImage screen = render_screen(*source, plan);

  const auto png = encode_png(screen);
  if (!png) return fail("cannot encode the screen");
  if (!write_file(args->out, *png)) return fail("cannot write " + args->out.string());
  if (!args->truth.empty()) {
    const std::string json = synth_truth_json(*source, plan);
    if (!write_file(args->truth, std::vector<std::uint8_t>(json.begin(), json.end()))) {
      return fail("cannot write " + args->truth.string());
    }
  }
  std::printf("%ux%u, %zu panel(s), %zu item(s)\n", screen.width, screen.height, plan.grids.size(), plan.items.size());
  return 0;
}
