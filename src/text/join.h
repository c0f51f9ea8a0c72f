#pragma once
// Lists written out on one line: collection codes, panel kinds, counts.
#include <string>
#include <string_view>
#include <vector>

namespace pickwise {

// The parts in order with the separator between each two ("B3, ULame"); an empty part
// still takes its place. No parts give "".
std::string join(const std::vector<std::string>& parts, std::string_view separator);

}  // namespace pickwise
