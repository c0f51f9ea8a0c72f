#pragma once
// The records of "items.json".
#include <string_view>
#include <vector>

#include "data/catalog.h"
#include "base/result.h"

namespace pickwise {

// Parses the text of "items.json" (a top-level array of ItemRecord). The error is the
// JSON reader's message, without the file name.
Result<std::vector<ItemRecord>> parse_item_records(std::string_view json_text);

}  // namespace pickwise
