#pragma once
// The information pages of "info.json": sections of pages made of text blocks, each page
// with the rarity its text states.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"

namespace pickwise {

class Vfs;

struct Block {
  std::string k;  // "h" heading, "s" sub-heading, "li" list item, "kv" key and value, else paragraph
  std::string t;
  std::optional<std::string> img;  // icon name, see info_icon_entry
};

struct Page {
  std::string title;
  std::string group;                // sub-heading inside the section; may be empty
  std::optional<std::string> icon;  // icon name, see info_icon_entry
  std::vector<Block> blocks;
  // Derived after loading: the rest of the first block text starting with "Rareté:", trimmed.
  std::optional<std::string> rarity;
};

struct Section {
  std::string title;
  std::vector<Page> pages;
};

struct InfoData {
  std::vector<Section> sections;
  std::string fetched;  // when the content was fetched; not displayed
};

// The text of "info.json" as InfoData with every page's rarity; the error is the JSON
// reader's message.
Result<InfoData> parse_info_content(std::string_view json_text);

// "info.json" from the store; nothing when it is absent, not UTF-8 or not valid InfoData.
std::optional<InfoData> load_info_content(const Vfs& store);

// Whether the block states a rarity: its text starts with the 8 bytes "Rareté:". The panel
// shows the page's rarity beside the title instead of such blocks.
bool is_rarity_block(const Block& block);

// The text of the first rarity block after its "Rareté:", trimmed of white space at both
// ends (possibly empty); nothing when no block states a rarity.
std::optional<std::string> page_rarity(const std::vector<Block>& blocks);

// Store entry of an information icon: "info-icons/" + name + ".webp".
std::string info_icon_entry(std::string_view name);

}  // namespace pickwise
