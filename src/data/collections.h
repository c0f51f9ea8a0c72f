#pragma once
// Collection sets: the collection codes, the followed items with their codes
// (ItemTags), the set list of the collections menu, and the filter test.
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "data/catalog.h"
#include "base/result.h"

namespace pickwise {

class Vfs;

// Followed item slug -> its collection codes joined by ", " (possibly empty).
using ItemTags = std::map<std::string, std::string>;

struct CollectionItem {
  std::string id;
  std::string name;
  std::uint32_t count = 0;
};

struct CollectionSet {
  std::string code;
  std::vector<CollectionItem> items;
};

// First character of the tier ("?" when empty) followed by the first word of the set
// name split on Unicode white space ("?" when it has none). Tier Basique with set
// "Lame du veilleur" gives "BLame".
std::string collection_code(std::string_view tier, std::string_view set);

// Where the followed items came from.
enum class TagSource { user_collections, collection_sets, collectible_fallback };

struct LoadedItemTags {
  ItemTags tags;
  TagSource source = TagSource::collectible_fallback;
};

// The followed slugs of a "collections.json" text, each with no codes; the error is the
// JSON reader's message.
Result<ItemTags> parse_user_collections(std::string_view text);

// Builds ItemTags from the data root's "collections.json" (data_dir/../collections.json),
// else the store's "collection-sets.json", else every "Collectible" item. A
// collections.json that cannot be read (absent, not UTF-8, too large for a user file or
// for the memory left) counts as absent.
// Errors: "collections.json: <message>", "collection-sets.json: <message>".
Result<LoadedItemTags> build_item_tags(const std::filesystem::path& data_dir, const ItemCatalog& catalog,
                                       const Vfs& store);

// The same from the store alone, without the user's collections.json.
Result<LoadedItemTags> build_store_item_tags(const ItemCatalog& catalog, const Vfs& store);

// One CollectionSet per set of "collection-sets.json", in file order; empty when the
// entry is absent or unreadable.
std::vector<CollectionSet> load_collection_sets(const Vfs& store);

// Whether an item with these codes is shown under the filter (empty filter: all).
// Items without an ItemTags entry are never shown: callers pass only tagged items.
bool filter_shows(std::string_view codes, const std::vector<std::string>& filter);

}  // namespace pickwise
