#include "info/search_text.h"

#include "text/unicode_case.h"
#include "text/utf8.h"

namespace pickwise {
namespace {

char32_t fold_accent(char32_t c) {
  switch (c) {
    case U'à': case U'â': case U'ä': return U'a';
    case U'ç': return U'c';
    case U'è': case U'é': case U'ê': case U'ë': return U'e';
    case U'î': case U'ï': return U'i';
    case U'ô': case U'ö': return U'o';
    case U'ù': case U'û': case U'ü': return U'u';
    case U'\u2019': return U'\'';
    default: return c;
  }
}

}  // namespace

std::string normalize_search_text(std::string_view text) {
  std::u32string folded = to_full_lower_code_points(text);
  for (char32_t& c : folded) c = fold_accent(c);
  return encode_utf8(folded);
}

}  // namespace pickwise
