#pragma once
// French item names and the slugs made from them.
#include <string>
#include <string_view>

#include "prng.h"

namespace pickwise::sample {

// A name for an object of the kind: a noun with an adjective, a complement or both.
std::string item_name(std::string_view kind_key, Rng& rng);

// Lower-case ASCII words joined by '-': accents folded, œ -> oe, apostrophes split words.
std::string slugify(std::string_view name);

// French rarity name for the catalog's English word ("Epic" -> "Épique"); empty if none.
std::string_view french_rarity(std::string_view english);

}  // namespace pickwise::sample
