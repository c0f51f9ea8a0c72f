#include "catalog_json.h"

#include <nlohmann/json.hpp>

namespace pickwise::sample {
namespace {

using Json = nlohmann::ordered_json;

Json optional_value(const OptionalText& t) {
  if (t.state == OptionalText::State::Text) return t.text;
  return nullptr;
}

void put_optional(Json& obj, const char* key, const OptionalText& t) {
  if (t.state != OptionalText::State::Absent) obj[key] = optional_value(t);
}

Json record(const PlannedItem& item) {
  if (item.form == RecordForm::Positional) {
    // Every member given: rarity and type have no default in the positional form.
    return Json::array(
        {item.slug, item.name, optional_value(item.rarity), optional_value(item.type), item.stem + ".webp"});
  }
  Json obj = Json::object();
  if (item.form == RecordForm::ObjectExtras && item.value % 3 == 0) {
    // Member order carries no meaning; some records start with the icon.
    obj["icon"] = item.stem + ".webp";
  }
  obj["slug"] = item.slug;
  obj["name"] = item.name;
  put_optional(obj, "rarity", item.rarity);
  put_optional(obj, "type", item.type);
  obj["icon"] = item.stem + ".webp";
  if (item.form == RecordForm::ObjectExtras) {
    obj["value"] = item.value;
    obj["stackable"] = item.value % 2 == 0;
    if (item.value % 5 == 0) obj["tags"] = Json::array({item.kind->key, "sample"});
  }
  return obj;
}

}  // namespace

std::string items_json(const CatalogPlan& plan) {
  Json root = Json::array();
  for (const PlannedItem& item : plan.items) root.push_back(record(item));
  return root.dump(1) + "\n";
}

}  // namespace pickwise::sample
