#pragma once
// The information pages of the sample ("info.json") and the icons they name.
#include <cstdint>
#include <string>
#include <vector>

#include "catalog_plan.h"

namespace pickwise::sample {

struct InfoIcon {
  std::string name;  // the file is "info-icons/" + name + ".webp"
  const Kind* kind = nullptr;
  Look look;
  int px_per_unit = 64;  // 64 gives 64 x 64 for a one-cell kind
};

struct InfoContent {
  std::string json;  // the text of "info.json"
  std::vector<InfoIcon> icons;
  int sections = 0;
  int pages = 0;
};

InfoContent build_info_content(const CatalogPlan& catalog, std::uint64_t seed);

}  // namespace pickwise::sample
