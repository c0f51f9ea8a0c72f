// The player's "settings.json": whatever reads as settings is written and read back alike.
#include "fuzz_support.h"
#include "data/settings.h"

using namespace pickwise;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto settings = parse_settings(fuzz::as_text(data, size));
  if (!settings) return 0;
  const auto again = parse_settings(settings_text(settings->hotkeys, settings->filter));
  fuzz::require(again && *again == *settings, "saved settings read back the same");
  return 0;
}
