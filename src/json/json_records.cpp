#include "json/json_records.h"

#include <limits>

namespace pickwise::json {

namespace {

std::string quoted(std::string_view name) {
  std::string out(1, '"');
  out += name;
  out += '"';
  return out;
}

// What was found, for messages: a number shows its literal.
std::string found(const Value& v) {
  if (v.kind == Kind::number) return v.text;
  return std::string(kind_name(v.kind));
}

// What an ignored member may hold but no reader takes.
Failure unreadable(const Value& v) {
  return fail_at(v.at, v.kind == Kind::number ? "number beyond the range of a double"
                                              : "string with an unpaired UTF-16 surrogate escape");
}

Status read_unsigned(const Value& v, std::uint64_t max, std::string_view expected, std::uint64_t& out) {
  const auto wrong = [&] { return fail_at(v.at, "expected " + std::string(expected) + ", found " + found(v)); };
  if (v.kind != Kind::number || v.text.empty()) return wrong();
  if (v.unreadable) return unreadable(v);
  std::uint64_t value = 0;
  for (char c : v.text) {
    if (c < '0' || c > '9') return wrong();  // sign, fraction or exponent
    const auto digit = static_cast<std::uint64_t>(c - '0');
    if (value > (max - digit) / 10) return wrong();
    value = value * 10 + digit;
  }
  out = value;
  return Ok{};
}

}  // namespace

namespace detail {

Failure wrong_kind(const Value& v, std::string_view expected) {
  return fail_at(v.at, "expected " + std::string(expected) + ", found " + found(v));
}

Failure too_many_values(const Value& extra, std::size_t expected) {
  return fail_at(extra.at, "too many values, expected at most " + std::to_string(expected));
}

Failure missing_value(const Value& array, std::string_view name) {
  return fail_at(array.at, "missing value for member " + quoted(name));
}

Failure missing_member(const Value& object, std::string_view name) {
  return fail_at(object.at, "missing member " + quoted(name));
}

Failure duplicate_member(Position at, std::string_view name) {
  return fail_at(at, "duplicate member " + quoted(name));
}

Failure unreadable_name(Position at) {
  return fail_at(at, "member name with an unpaired UTF-16 surrogate escape");
}

}  // namespace detail

Status read_string(const Value& v, std::string& out) {
  if (v.kind != Kind::string) return detail::wrong_kind(v, "a string");
  if (v.unreadable) return unreadable(v);
  out = v.text;
  return Ok{};
}

Status read_nullable_string(const Value& v, std::optional<std::string>& out) {
  if (v.kind == Kind::null) {
    out.reset();
    return Ok{};
  }
  if (v.kind != Kind::string) return detail::wrong_kind(v, "a string or null");
  if (v.unreadable) return unreadable(v);
  out = v.text;
  return Ok{};
}

Status read_bool(const Value& v, bool& out) {
  if (v.kind != Kind::boolean) return detail::wrong_kind(v, "true or false");
  out = v.boolean;
  return Ok{};
}

Status read_u32(const Value& v, std::uint32_t& out) {
  std::uint64_t value = 0;
  if (Status s = read_unsigned(v, std::numeric_limits<std::uint32_t>::max(), "an unsigned 32-bit integer", value);
      !s) {
    return s;
  }
  out = static_cast<std::uint32_t>(value);
  return Ok{};
}

Status read_u64(const Value& v, std::uint64_t& out) {
  return read_unsigned(v, std::numeric_limits<std::uint64_t>::max(), "an unsigned 64-bit integer", out);
}

}  // namespace pickwise::json
