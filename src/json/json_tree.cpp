#include "json/json_tree.h"

#include <algorithm>
#include <charconv>
#include <iterator>
#include <nlohmann/json.hpp>
#include <optional>
#include <system_error>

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

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The length of the number the lexer reads at the start of s: the longest prefix of the
// form -?(0|[1-9][0-9]*)(.[0-9]+)?([eE][+-]?[0-9]+)?, as the lexer ends a number at the first
// character that cannot continue it; 0 where the lexer refuses what it read.
std::size_t json_number_length(std::string_view s) {
  std::size_t i = 0;
  const auto digits = [&] {
    const std::size_t from = i;
    while (i < s.size() && is_digit(s[i])) ++i;
    return i > from;
  };
  if (i < s.size() && s[i] == '-') ++i;
  if (i < s.size() && s[i] == '0') {
    ++i;
  } else if (!digits()) {
    return 0;
  }
  if (i < s.size() && s[i] == '.') {
    ++i;
    if (!digits()) return 0;
  }
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    if (!digits()) return 0;
  }
  return i;
}

// Whether a JSON number lies beyond the double range, where the lexer's conversion gives
// infinity. Out-of-range answers also come for numbers too small for a double, which the
// lexer takes as 0: the decimal exponent of the first significant digit tells them apart.
bool beyond_double_range(std::string_view number) {
  double value = 0;
  const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
  if (error != std::errc::result_out_of_range) return false;
  std::string_view s = number;
  if (s.starts_with('-')) s.remove_prefix(1);
  const std::size_t exp_at = s.find_first_of("eE");
  const std::string_view mantissa = s.substr(0, exp_at);
  std::int64_t exponent = 0;
  if (exp_at != s.npos) {
    std::string_view e = s.substr(exp_at + 1);
    const bool negative = e.starts_with('-');
    if (e.starts_with('-') || e.starts_with('+')) e.remove_prefix(1);
    for (char c : e) exponent = std::min<std::int64_t>(exponent * 10 + (c - '0'), 1'000'000'000);
    if (negative) exponent = -exponent;
  }
  const std::size_t point = std::min(mantissa.find('.'), mantissa.size());
  const std::size_t first = mantissa.find_first_not_of("0.");
  if (first == mantissa.npos) return false;  // zero
  // The value is 0.d... x 10^magnitude with d its first significant digit.
  const std::int64_t magnitude = first < point ? static_cast<std::int64_t>(point - first)
                                               : -static_cast<std::int64_t>(first - point - 1);
  return magnitude + exponent > 0;
}

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The code unit of a "\uXXXX" escape starting at i, or -1.
int escaped_unit(std::string_view text, std::size_t i) {
  if (i + 6 > text.size() || text[i] != '\\' || text[i + 1] != 'u') return -1;
  int unit = 0;
  for (std::size_t k = i + 2; k < i + 6; ++k) {
    const int digit = hex_value(text[k]);
    if (digit < 0) return -1;
    unit = unit * 16 + digit;
  }
  return unit;
}

bool is_high_surrogate(int unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool is_low_surrogate(int unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// The lexer refuses two things that the record rules accept inside an ignored member: a
// number beyond the double range and an escaped surrogate without its pair. Each is shown
// to the lexer as a stand-in of the same length (a number "1e000...", the escape
// "\ufffd"), so that every position stays true; the builder marks the values holding one.
// Only well-formed tokens are replaced, so a document the lexer would refuse for another
// reason is refused all the same.
class StandIns {
 public:
  explicit StandIns(std::string_view text, std::size_t start) {
    std::size_t i = start;
    while (i < text.size()) {
      const char c = text[i];
      if (c == '"') {
        i = scan_string(text, i + 1);
      } else if (c == '-' || is_digit(c)) {
        const std::size_t length = json_number_length(text.substr(i));
        if (length == 0) return;  // the lexer stops here
        const std::string_view number = text.substr(i, length);
        if (beyond_double_range(number)) {
          std::string stand_in = number.starts_with('-') ? "-1e" : "1e";
          stand_in.resize(number.size(), '0');
          replace(text, i, stand_in);
        }
        i += length;
      } else {
        ++i;
      }
    }
  }

  // The text the lexer reads: the original unless something was replaced.
  std::string_view lexed(std::string_view text) const { return patched_.empty() ? text : patched_; }

  // Whether a replacement lies in [begin, end). Calls come with increasing ranges.
  bool within(std::size_t begin, std::size_t end) {
    bool found = false;
    while (next_ < offsets_.size() && offsets_[next_] < end) found |= offsets_[next_++] >= begin;
    return found;
  }

 private:
  // From just after an opening quote to just after the closing one.
  std::size_t scan_string(std::string_view text, std::size_t i) {
    while (i < text.size() && text[i] != '"') {
      if (text[i] != '\\') {
        ++i;
        continue;
      }
      const int unit = escaped_unit(text, i);
      if (unit < 0) {
        i += 2;  // a short escape, or a damaged one the lexer refuses
      } else if (is_high_surrogate(unit) && is_low_surrogate(escaped_unit(text, i + 6))) {
        i += 12;
      } else {
        if (is_high_surrogate(unit) || is_low_surrogate(unit)) replace(text, i, "\\ufffd");
        i += 6;
      }
    }
    return i + 1;
  }

  void replace(std::string_view text, std::size_t at, std::string_view stand_in) {
    if (patched_.empty()) patched_.assign(text);
    patched_.replace(at, stand_in.size(), stand_in);
    offsets_.push_back(at);
  }

  std::string patched_;
  std::vector<std::size_t> offsets_;  // increasing
  std::size_t next_ = 0;
};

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
  TreeBuilder(std::string_view text, const std::size_t& reached, std::size_t start, StandIns& stand_ins)
      : text_(text), reached_(reached), prev_end_(start), positions_(text), stand_ins_(stand_ins) {}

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
    const std::size_t start = token_start();
    Value* v = leaf_value(Kind::string);
    v->text = std::move(value);
    v->unreadable = stand_ins_.within(start, reached_);
    return true;
  }
  bool binary(json::binary_t&) { return false; }  // never produced by the text parser

  bool start_object(std::size_t) { return open(Kind::object); }
  bool start_array(std::size_t) { return open(Kind::array); }
  bool end_object() { return close(); }
  bool end_array() { return close(); }

  bool key(json::string_t& name) {
    const std::size_t start = token_start();
    key_at_ = positions_.at(start);
    key_ = std::move(name);
    key_unreadable_ = stand_ins_.within(start, reached_);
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
        parent.name_unreadable.push_back(key_unreadable_);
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
    Value* v = add(Kind::number, start);
    v->text = std::string(text_.substr(start, end - start));
    v->unreadable = stand_ins_.within(start, end);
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
  StandIns& stand_ins_;
  Value root_;
  std::vector<Value*> open_;  // containers being filled, innermost last
  std::string key_;
  Position key_at_;
  bool key_unreadable_ = false;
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
  // A UTF-8 byte order mark before the root value is accepted: editors on Windows write
  // one, it carries no content, and the lexer skips it itself.
  const std::size_t start = text.starts_with("\xEF\xBB\xBF") ? 3 : 0;
  StandIns stand_ins(text, start);
  const std::string_view lexed = stand_ins.lexed(text);
  std::size_t reached = 0;
  TreeBuilder builder(text, reached, start, stand_ins);
  const CountingIterator first(lexed.data(), 0, &reached);
  const CountingIterator last(lexed.data(), lexed.size(), &reached);
  const bool parsed = json::sax_parse(first, last, &builder, json::input_format_t::json, /*strict=*/true,
                                      /*ignore_comments=*/false);
  return builder.finish(parsed);
}

}  // namespace pickwise::json
