#pragma once
// The text of "items.json" from the planned catalog.
#include <string>

#include "catalog_plan.h"

namespace pickwise::sample {

std::string items_json(const CatalogPlan& plan);

}  // namespace pickwise::sample
