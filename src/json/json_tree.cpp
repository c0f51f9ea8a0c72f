#include "json/json_tree.h"

#include <iterator>
#include <nlohmann/json.hpp>
#include <optional>

#include "text/utf8.h"

namespace pickwise::json {

namespace {

using nlohmann::json;

// Walks the text forward turning byte offsets into line and column. Offsets usually
// come in increasing order; an earlier one restarts the walk.
class PositionMap {
 public:
  explicit PositionMap(std::string_view text) : text_(text) {}

  Position at(std::size_t offset) {
    if (offset > text_.size()) offset = text_.size();
    if (offset < offset_) {
      offset_ = 0;
      pos_ = Position{};
    }
    for (; offset_ < offset; ++offset_) {
      const auto b = static_cast<unsigned char>(text_[offset_]);
      if (b == '\n') {
        ++pos_.line;
        pos_.column = 1;
      } else if ((b & 0xC0) != 0x80) {  // continuation bytes belong to the character before
        ++pos_.column;
      }
    }
    return pos_;
  }

 private:
  std::string_view text_;
  std::size_t offset_ = 0;
  Position pos_;
};

// Hands the text to the parser byte by byte while recording how far it has read: at each
// callback the lexer has just finished the token being reported.
class CountingIterator {
 public:
  using iterator_category = std::input_iterator_tag;
  using value_type = char;
  using difference_type = std::ptrdiff_t;
  using pointer = const char*;
  using reference = const char&;

  CountingIterator(const char* base, std::size_t index, std::size_t* reached)
      : base_(base), index_(index), reached_(reached) {}

  reference operator*() const { return base_[index_]; }
  CountingIterator& operator++() {
    ++index_;
    *reached_ = index_;
    return *this;
  }
  CountingIterator operator++(int) {
    CountingIterator before = *this;
    ++*this;
    return before;
  }
  bool operator==(const CountingIterator& other) const { return index_ == other.index_; }
  bool operator!=(const CountingIterator& other) const { return index_ != other.index_; }

 private:
  const char* base_;
  std::size_t index_;
  std::size_t* reached_;
};

bool is_json_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

bool is_number_char(char c) {
  return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E';
}

// The parser's own message without its "[json.exception...] parse error at line.., column..: "
// preamble; the position is given again in our own terms.
std::string parser_message(const json::exception& ex) {
  std::string_view what = ex.what();
  if (const auto close = what.find("] "); what.starts_with("[json.exception.") && close != what.npos) {
    what.remove_prefix(close + 2);
  }
  if (what.starts_with("parse error")) {
    const auto column = what.find("column ");
    const auto colon = what.find(": ", column == what.npos ? 0 : column);
    if (colon != what.npos) what.remove_prefix(colon + 2);
  }
  return std::string(what);
}

// Builds the tree from the parser's events. Token starts are found by skipping white space
// and separators from the end of the previous token; token ends come from how far the
// lexer has read, except for numbers, which the lexer reads one character past.
class TreeBuilder {
 public:
  TreeBuilder(std::string_view text, const std::size_t& reached, std::size_t start)
      : text_(text), reached_(reached), prev_end_(start), positions_(text) {}

  bool null() { return leaf(Kind::null); }
  bool boolean(bool value) {
    Value* v = leaf_value(Kind::boolean);
    v->boolean = value;
    return true;
  }
  bool number_integer(json::number_integer_t) { return number(); }
  bool number_unsigned(json::number_unsigned_t) { return number(); }
  bool number_float(json::number_float_t, const json::string_t&) { return number(); }
  bool string(json::string_t& value) {
    leaf_value(Kind::string)->text = std::move(value);
    return true;
  }
  bool binary(json::binary_t&) { return false; }  // never produced by the text parser

  bool start_object(std::size_t) { return open(Kind::object); }
  bool start_array(std::size_t) { return open(Kind::array); }
  bool end_object() { return close(); }
  bool end_array() { return close(); }

  bool key(json::string_t& name) {
    key_at_ = positions_.at(token_start());
    key_ = std::move(name);
    prev_end_ = reached_;
    return true;
  }

  bool parse_error(std::size_t position, const std::string&, const json::exception& ex) {
    // position counts the bytes read, the offending one included
    error_ = fail_at(positions_.at(position == 0 ? 0 : position - 1), parser_message(ex));
    return false;
  }

  Result<Value> finish(bool parsed) {
    if (error_) return *error_;
    if (!parsed) return fail_at(positions_.at(reached_), "syntax error");
    return std::move(root_);
  }

 private:
  std::size_t token_start() const {
    std::size_t i = prev_end_;
    while (i < text_.size() && is_json_space(text_[i])) ++i;
    if (i < text_.size() && (text_[i] == ',' || text_[i] == ':')) {
      ++i;
      while (i < text_.size() && is_json_space(text_[i])) ++i;
    }
    return i;
  }

  // Places a new value in the innermost open container, or as the root.
  Value* add(Kind kind, std::size_t start) {
    Value* slot = &root_;
    if (!open_.empty()) {
      Value& parent = *open_.back();
      parent.items.emplace_back();
      slot = &parent.items.back();
      if (parent.kind == Kind::object) {
        parent.names.push_back(std::move(key_));
        parent.name_at.push_back(key_at_);
      }
    }
    slot->kind = kind;
    slot->at = positions_.at(start);
    return slot;
  }

  Value* leaf_value(Kind kind) {
    Value* v = add(kind, token_start());
    prev_end_ = reached_;
    return v;
  }
  bool leaf(Kind kind) {
    leaf_value(kind);
    return true;
  }

  bool number() {
    const std::size_t start = token_start();
    std::size_t end = start;
    while (end < text_.size() && is_number_char(text_[end])) ++end;
    add(Kind::number, start)->text = std::string(text_.substr(start, end - start));
    prev_end_ = end;
    return true;
  }

  bool open(Kind kind) {
    const std::size_t start = token_start();
    if (open_.size() >= kMaxDepth) {
      error_ = fail_at(positions_.at(start), "nesting deeper than 128 levels");
      return false;
    }
    open_.push_back(add(kind, start));
    prev_end_ = reached_;
    return true;
  }

  bool close() {
    open_.pop_back();
    prev_end_ = reached_;
    return true;
  }

  std::string_view text_;
  const std::size_t& reached_;
  std::size_t prev_end_;
  PositionMap positions_;
  Value root_;
  std::vector<Value*> open_;  // containers being filled, innermost last
  std::string key_;
  Position key_at_;
  std::optional<Failure> error_;
};

}  // namespace

Failure fail_at(Position at, std::string_view what) {
  std::string message = "line " + std::to_string(at.line) + ", column " + std::to_string(at.column) + ": ";
  message += what;
  return Failure{std::move(message)};
}

std::string_view kind_name(Kind kind) {
  switch (kind) {
    case Kind::null: return "null";
    case Kind::boolean: return "a boolean";
    case Kind::number: return "a number";
    case Kind::string: return "a string";
    case Kind::array: return "an array";
    case Kind::object: return "an object";
  }
  return "a value";
}

Result<Value> parse_document(std::string_view text) {
  if (const std::size_t valid = valid_utf8_prefix(text); valid != text.size()) {
    return fail_at(PositionMap(text).at(valid), "invalid UTF-8");
  }
  // The lexer takes a NUL byte for the end of the text; JSON allows it nowhere.
  if (const std::size_t nul = text.find('\0'); nul != text.npos) {
    return fail_at(PositionMap(text).at(nul), "syntax error - unexpected NUL character");
  }
  // The lexer skips a leading byte order mark itself.
  const std::size_t start = text.starts_with("\xEF\xBB\xBF") ? 3 : 0;
  std::size_t reached = 0;
  TreeBuilder builder(text, reached, start);
  const CountingIterator first(text.data(), 0, &reached);
  const CountingIterator last(text.data(), text.size(), &reached);
  const bool parsed = json::sax_parse(first, last, &builder, json::input_format_t::json, /*strict=*/true,
                                      /*ignore_comments=*/false);
  return builder.finish(parsed);
}

}  // namespace pickwise::json
