#include "info/info_content.h"

#include "json/json_records.h"
#include "text/utf8.h"
#include "vfs/vfs.h"

namespace pickwise {

namespace {

using json::Presence;

constexpr json::Member<Block> kBlock[] = {
    {"k", Presence::required, json::into<&Block::k, json::read_string>},
    {"t", Presence::required, json::into<&Block::t, json::read_string>},
    {"img", Presence::defaulted, json::into<&Block::img, json::read_nullable_string>},
};

// rarity is derived, never read.
constexpr json::Member<Page> kPage[] = {
    {"title", Presence::required, json::into<&Page::title, json::read_string>},
    {"group", Presence::defaulted, json::into<&Page::group, json::read_string>},
    {"icon", Presence::defaulted, json::into<&Page::icon, json::read_nullable_string>},
    {"blocks", Presence::required, json::into<&Page::blocks, json::read_array<json::record<kBlock>>>},
};

constexpr json::Member<Section> kSection[] = {
    {"title", Presence::required, json::into<&Section::title, json::read_string>},
    {"pages", Presence::required, json::into<&Section::pages, json::read_array<json::record<kPage>>>},
};

constexpr json::Member<InfoData> kInfoData[] = {
    {"sections", Presence::required, json::into<&InfoData::sections, json::read_array<json::record<kSection>>>},
    {"fetched", Presence::defaulted, json::into<&InfoData::fetched, json::read_string>},
};

constexpr std::string_view kRarityPrefix = "Raret\xC3\xA9:";

}  // namespace

bool is_rarity_block(const Block& block) { return block.t.starts_with(kRarityPrefix); }

std::optional<std::string> page_rarity(const std::vector<Block>& blocks) {
  for (const Block& block : blocks) {
    if (is_rarity_block(block)) return trim_unicode_space(std::string_view(block.t).substr(kRarityPrefix.size()));
  }
  return std::nullopt;
}

Result<InfoData> parse_info_content(std::string_view json_text) {
  InfoData data;
  if (Status s = json::read_document<json::record<kInfoData>>(json_text, data); !s) return Failure{s.error()};
  for (Section& section : data.sections) {
    for (Page& page : section.pages) page.rarity = page_rarity(page.blocks);
  }
  return data;
}

std::optional<InfoData> load_info_content(const Vfs& store) {
  const auto bytes = store.read("info.json");
  if (!bytes) return std::nullopt;
  const std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
  if (!is_valid_utf8(text)) return std::nullopt;
  auto data = parse_info_content(text);
  if (!data) return std::nullopt;
  return std::move(*data);
}

std::string info_icon_entry(std::string_view name) {
  std::string entry = "info-icons/";
  entry += name;
  entry += ".webp";
  return entry;
}

}  // namespace pickwise
