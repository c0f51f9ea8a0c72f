// The data pack parser: any bytes, read in place or copied alike, and a parsed pack written
// again reads back the same.
#include "fuzz_support.h"

using namespace pickwise;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  const auto store = parse_pack(bytes);
  const auto in_place = parse_pack_in_place(bytes);
  fuzz::require(store.has_value() == in_place.has_value(), "both readings accept the same packs");
  if (!store) return 0;
  const auto entries = store->copy_entries();
  fuzz::require(in_place->copy_entries() == entries, "both readings give the same entries");
  const auto again = parse_pack(build_pack(entries));
  fuzz::require(again && again->copy_entries() == entries, "a parsed pack round-trips");
  return 0;
}
