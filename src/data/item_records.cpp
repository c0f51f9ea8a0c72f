/*
 * Reads the "items.json" text into ItemRecord values through one member table, which pairs each
 * JSON name with its field, its reader and whether null is accepted.
 */
#include "data/item_records.h"

#include "json/json_records.h"

namespace pickwise {

namespace {

using json::Presence;

// An element of "items.json", in the order of its positional form.
constexpr json::Member<ItemRecord> kItemRecord[] = {
    {"slug", Presence::required, json::into<&ItemRecord::slug, json::read_string>},
    {"name", Presence::required, json::into<&ItemRecord::name, json::read_string>},
    {"rarity", Presence::nullable, json::into<&ItemRecord::rarity, json::read_nullable_string>},
    {"type", Presence::nullable, json::into<&ItemRecord::type, json::read_nullable_string>},
    {"icon", Presence::required, json::into<&ItemRecord::icon, json::read_string>},
};

}  // namespace

// All or nothing: if the document is refused, the caller gets the message alone and any records
// already read are dropped.
Result<std::vector<ItemRecord>> parse_item_records(std::string_view json_text) {
  std::vector<ItemRecord> records;
  if (Status s = json::read_document<json::read_array<json::record<kItemRecord>>>(json_text, records); !s) {
    return Failure{s.error()};
  }
  return records;
}

}  // namespace pickwise
