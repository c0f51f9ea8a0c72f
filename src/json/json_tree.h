#pragma once
// A parsed JSON document as a small tree whose values remember where they start, so
// that the record readers can point at the faulty place in their messages.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"

namespace pickwise::json {

// 1-based line and column; columns count characters, lines end at line feeds.
struct Position {
  std::size_t line = 1;
  std::size_t column = 1;
  bool operator==(const Position&) const = default;
};

enum class Kind : unsigned char { null, boolean, number, string, array, object };

struct Value {
  Kind kind = Kind::null;
  Position at;                   // where the value starts
  bool boolean = false;
  std::string text;              // a string's content, or a number's literal as written
  std::vector<Value> items;      // array elements, or object member values in document order
  std::vector<std::string> names;  // object member names, parallel to items
  std::vector<Position> name_at;   // where each member name starts
  // Which member names hold an escaped UTF-16 surrogate without its pair (read with
  // U+FFFD in its place): a record refuses them, an ignored value may hold them.
  std::vector<bool> name_unreadable;
  // A number beyond the double range, or a string holding an escaped UTF-16 surrogate
  // without its pair (read as U+FFFD). The record rules let an ignored member hold either,
  // so the document parses; every reader of a listed member refuses the value.
  bool unreadable = false;
};

// Deeper nesting is refused.
inline constexpr std::size_t kMaxDepth = 128;

// Parses strict JSON: valid UTF-8, one root value followed by white space only, at most
// kMaxDepth nested arrays and objects. A leading UTF-8 byte order mark is skipped.
// Messages read "line L, column C: what".
Result<Value> parse_document(std::string_view text);

// "line L, column C: " + what.
Failure fail_at(Position at, std::string_view what);

// "a string", "an array", ... for messages.
std::string_view kind_name(Kind kind);

}  // namespace pickwise::json
