#pragma once
// The collection sets of the sample: themed lists of catalog items over the four tiers.
#include <cstdint>
#include <string>
#include <vector>

#include "catalog_plan.h"

namespace pickwise::sample {

struct SetEntry {
  std::string id;  // an icon stem, or one that matches no icon
  std::string name;
  std::uint32_t count = 1;
};

struct CollectionSetPlan {
  std::string tier;
  std::string name;
  std::vector<SetEntry> items;
};

std::vector<CollectionSetPlan> plan_collection_sets(const CatalogPlan& catalog, std::uint64_t seed);

// The JSON text of "collection-sets.json".
std::string collection_sets_json(const std::vector<CollectionSetPlan>& sets);

}  // namespace pickwise::sample
