/*
 * Turns collection JSON into the map of followed slugs with their codes, and into the set list of
 * the collections menu. build_item_tags tries the user's file first, then hands over to
 * build_store_item_tags, which reads the store's sets or, without them, follows the items typed
 * "Collectible". A source that cannot be read passes control on, but one whose text is read and
 * does not parse ends the search with a Failure. Tags and menu both take their codes from
 * collection_code, so has_piece can compare them as exact text.
 */
#include "data/collections.h"

#include <algorithm>
#include <new>
#include <optional>
#include <unordered_map>

#include "data/data_root.h"
#include "json/json_records.h"
#include "text/text_file.h"
#include "text/utf8.h"
#include "vfs/vfs.h"

namespace pickwise {

namespace {

using json::Presence;

// "collections.json": the slugs the user follows.
struct Cfg {
  std::vector<std::string> items;
};

constexpr json::Member<Cfg> kCfg[] = {
    {"items", Presence::required, json::into<&Cfg::items, json::read_array<json::read_string>>},
};

// A set item as start-up reads it: only the icon stem matters there.
struct SetItem {
  // Compared with icon_stem of the catalog's icon names, so an id that itself ends in ".webp"
  // matches nothing.
  std::string id;
};

constexpr json::Member<SetItem> kSetItem[] = {
    {"id", Presence::required, json::into<&SetItem::id, json::read_string>},
};

// A set as start-up reads it.
struct SetOfIds {
  std::string tier;
  std::string set;
  std::vector<SetItem> items;
};

constexpr json::Member<SetOfIds> kSetOfIds[] = {
    {"tier", Presence::required, json::into<&SetOfIds::tier, json::read_string>},
    {"set", Presence::required, json::into<&SetOfIds::set, json::read_string>},
    {"items", Presence::required, json::into<&SetOfIds::items, json::read_array<json::record<kSetItem>>>},
};

// A full set item, as the collections menu shows it.
constexpr json::Member<CollectionItem> kItem[] = {
    {"id", Presence::required, json::into<&CollectionItem::id, json::read_string>},
    {"name", Presence::required, json::into<&CollectionItem::name, json::read_string>},
    {"count", Presence::required, json::into<&CollectionItem::count, json::read_u32>},
};

struct Set {
  std::string tier;
  std::string set;
  std::vector<CollectionItem> items;
};

// Stricter than kSetOfIds: a set item lacking its name or count fails here, though start-up
// accepts it.
constexpr json::Member<Set> kSet[] = {
    {"tier", Presence::required, json::into<&Set::tier, json::read_string>},
    {"set", Presence::required, json::into<&Set::set, json::read_string>},
    {"items", Presence::required, json::into<&Set::items, json::read_array<json::record<kItem>>>},
};

constexpr std::string_view kCodeSeparator = ", ";

// Whether one of the ", "-separated pieces of list equals piece.
bool has_piece(std::string_view list, std::string_view piece) {
  // With "BLame, RNuit", the first pass compares "BLame" and drops 7 characters, the second
  // compares "RNuit" with end at npos and stops. Whole pieces are compared, so "BLam" does not
  // match.
  while (true) {
    const auto end = list.find(kCodeSeparator);
    if (list.substr(0, end) == piece) return true;
    if (end == list.npos) return false;
    list.remove_prefix(end + kCodeSeparator.size());
  }
}

// An absent entry and one that is not valid UTF-8 both give nullopt, so callers treat them alike.
std::optional<std::string> store_text(const Vfs& store, const std::string& name) {
  const auto bytes = store.read(name);
  if (!bytes) return std::nullopt;
  std::string text(bytes->begin(), bytes->end());
  if (!is_valid_utf8(text)) return std::nullopt;
  return text;
}

// Strips the ending as often as it occurs: "lame.webp.webp" gives "lame". The match is
// case-sensitive, and a name without the ending is kept whole.
std::string icon_stem(std::string_view icon) {
  constexpr std::string_view kWebp = ".webp";
  while (icon.ends_with(kWebp)) icon.remove_suffix(kWebp.size());
  return std::string(icon);
}

ItemTags tags_from_sets(const std::vector<SetOfIds>& sets, const ItemCatalog& catalog) {
  // The pointers lead into the catalog's own records, which must stay in place while the map is
  // used. When two icons share a stem, the later item wins.
  std::unordered_map<std::string, const std::string*> slug_by_stem;
  for (const CatalogItem& item : catalog) slug_by_stem[icon_stem(item.record.icon)] = &item.record.slug;

  ItemTags tags;
  for (const SetOfIds& set : sets) {
    const std::string code = collection_code(set.tier, set.set);
    for (const SetItem& item : set.items) {
      const auto found = slug_by_stem.find(item.id);
      if (found == slug_by_stem.end()) continue;
      std::string& codes = tags[*found->second];
      // An item listed twice in a set, or in two sets with the same code, gets that code once.
      if (has_piece(codes, code)) continue;
      if (!codes.empty()) codes += kCodeSeparator;
      codes += code;
    }
  }
  return tags;
}

}  // namespace

// Works on decoded characters rather than bytes, so a tier starting with an accented letter keeps
// that letter whole.
std::string collection_code(std::string_view tier, std::string_view set) {
  std::string code;
  const std::u32string tier_chars = decode_utf8(tier);
  code += tier_chars.empty() ? std::string("?") : encode_utf8(tier_chars.front());

  const std::u32string set_chars = decode_utf8(set);
  // Leading white space is skipped, and a name that is empty or all white space leaves both
  // iterators at the end, giving "?". The word holds no space, so kCodeSeparator cannot occur
  // inside a code.
  const auto word_begin = std::find_if_not(set_chars.begin(), set_chars.end(), is_unicode_space);
  const auto word_end = std::find_if(word_begin, set_chars.end(), is_unicode_space);
  if (word_begin == word_end) code += '?';
  for (auto c = word_begin; c != word_end; ++c) code += encode_utf8(*c);
  return code;
}

Result<ItemTags> parse_user_collections(std::string_view text) {
  Cfg cfg;
  if (Status s = json::read_document<json::record<kCfg>>(text, cfg); !s) return Failure{s.error()};
  ItemTags tags;
  // A slug listed twice gives one entry.
  for (const std::string& slug : cfg.items) tags.emplace(slug, std::string());
  return tags;
}

Result<LoadedItemTags> build_item_tags(const std::filesystem::path& data_dir, const ItemCatalog& catalog,
                                       const Vfs& store) {
  // Two levels of failure: an empty optional means the file could not be read, a failed Result
  // inside it means its text was refused. The optional must be tested first.
  std::optional<Result<ItemTags>> user;
  try {
    if (const auto text = read_utf8_file(data_root_file(data_dir, "collections.json"))) {
      user = parse_user_collections(*text);
    }
  } catch (const std::bad_alloc&) {
    user.reset();  // its tree does not fit in the memory left: unreadable
  }
  if (!user) return build_store_item_tags(catalog, store);
  if (!*user) return Failure{"collections.json: " + user->error()};
  return LoadedItemTags{.tags = std::move(**user), .source = TagSource::user_collections};
}

Result<LoadedItemTags> build_store_item_tags(const ItemCatalog& catalog, const Vfs& store) {
  if (const auto text = store_text(store, "collection-sets.json")) {
    std::vector<SetOfIds> sets;
    if (Status s = json::read_document<json::read_array<json::record<kSetOfIds>>>(*text, sets); !s) {
      return Failure{"collection-sets.json: " + s.error()};
    }
    return LoadedItemTags{.tags = tags_from_sets(sets, catalog), .source = TagSource::collection_sets};
  }

  LoadedItemTags out{.tags = {}, .source = TagSource::collectible_fallback};
  for (const CatalogItem& item : catalog) {
    // An item without a type compares unequal and is left out.
    if (item.record.type == "Collectible") out.tags.emplace(item.record.slug, std::string());
  }
  return out;
}

std::vector<CollectionSet> load_collection_sets(const Vfs& store) {
  const auto text = store_text(store, "collection-sets.json");
  if (!text) return {};
  std::vector<Set> sets;
  // A refused document gives an empty list here, where build_store_item_tags reports the error.
  if (!json::read_document<json::read_array<json::record<kSet>>>(*text, sets)) return {};
  std::vector<CollectionSet> out;
  out.reserve(sets.size());
  for (Set& set : sets) out.push_back({collection_code(set.tier, set.set), std::move(set.items)});
  return out;
}

// One matching code is enough. Items with empty codes, such as those from parse_user_collections,
// match no non-empty code.
bool filter_shows(std::string_view codes, const std::vector<std::string>& filter) {
  if (filter.empty()) return true;
  return std::any_of(filter.begin(), filter.end(), [&](const std::string& code) { return has_piece(codes, code); });
}

}  // namespace pickwise
