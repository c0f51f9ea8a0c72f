#pragma once
// The sample catalog before anything is written: every item's record fields, its
// kind and look, chosen so that no two icons of one footprint look alike.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "kinds.h"

namespace pickwise::sample {

// A nullable record member that may also be left out.
struct OptionalText {
  enum class State { Text, Null, Absent } state = State::Absent;
  std::string text;
};

enum class RecordForm {
  Object,        // named members
  ObjectExtras,  // named members plus members the reader ignores
  Positional,    // [slug, name, rarity, type, icon]
};

struct PlannedItem {
  std::string slug;
  std::string name;
  OptionalText rarity;
  OptionalText type;
  std::string stem;  // icon file is stem + ".webp"
  const Kind* kind = nullptr;
  Look look;
  std::string family;  // empty unless one of the designed families
  RecordForm form = RecordForm::Object;
  std::uint32_t value = 0;  // for the extra members
};

struct CatalogPlan {
  std::vector<PlannedItem> items;  // in file order
  int rerolled_looks = 0;          // looks drawn again because too close to another icon
  int unresolved = 0;              // items left closer than the limit after every try
  int split_icons = 0;             // multi-cell icons left with an edge on their middle
  double closest = -1;             // highest similarity between two icons of one footprint
};

// Icons closer than this to another of the same footprint get a new look.
inline constexpr double kSimilarityLimit = 0.86;

CatalogPlan plan_catalog(std::uint64_t seed);

}  // namespace pickwise::sample
