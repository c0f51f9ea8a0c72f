#pragma once
// Designed look-alike families: one silhouette in several clearly different hues, or
// with one bold detail changed, as real catalogs have them.
#include <string>
#include <string_view>
#include <vector>

#include "kinds.h"

namespace pickwise::sample {

struct FamilyMember {
  std::string name;
  Look look;
  const char* rarity;
};

struct Family {
  std::string_view key;
  std::string_view kind;
  std::string_view change;  // what tells the members apart
  std::vector<FamilyMember> members;
};

std::vector<Family> designed_families();

}  // namespace pickwise::sample
