#pragma once
// Reading JSON records into C++ structs through declarative member tables.
//
// A record is either an object with named members or an array holding the members' values
// in table order. Object form: unlisted members are ignored (whatever syntactically valid
// JSON they hold), a listed member given twice
// is an error, a missing required member is an error, other missing members keep the value
// the struct already holds (its default); a member name holding an unpaired UTF-16 surrogate
// escape is an error, listed or not. Array form: values may be left off only at the
// end and only for `defaulted` members; extra values are an error.
//
//   constexpr json::Member<Hotkey> kHotkey[] = {
//       {"mods", json::Presence::required, json::into<&Hotkey::mods, json::read_u32>},
//       {"vk", json::Presence::required, json::into<&Hotkey::vk, json::read_u32>},
//   };
//   ... json::read_document<json::record<kHotkey>>(text, hotkey);
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "json/json_tree.h"
#include "base/result.h"

namespace pickwise::json {

enum class Presence : unsigned char {
  required,   // must be given in both forms
  defaulted,  // may be left out (only at the end of the array form); keeps its default
  nullable,   // absent from an object reads as null; the array form must give it, maybe as null
};

template <class T>
struct Member {
  using Record = T;
  std::string_view name;
  Presence presence;
  Status (*read)(const Value&, T&);
};

// Readers of single values. Each refuses a value marked unreadable.
Status read_string(const Value& v, std::string& out);
Status read_nullable_string(const Value& v, std::optional<std::string>& out);  // null: nothing
Status read_bool(const Value& v, bool& out);
// Integer literals only, without sign, fraction or exponent, within the width.
Status read_u32(const Value& v, std::uint32_t& out);
Status read_u64(const Value& v, std::uint64_t& out);

namespace detail {

template <class F>
struct ReaderTarget;
template <class T>
struct ReaderTarget<Status (*)(const Value&, T&)> {
  using type = T;
};

template <class P>
struct MemberPointer;
template <class C, class F>
struct MemberPointer<F C::*> {
  using Owner = C;
};

Failure wrong_kind(const Value& v, std::string_view expected);
Failure too_many_values(const Value& extra, std::size_t expected);
Failure missing_value(const Value& array, std::string_view name);
Failure missing_member(const Value& object, std::string_view name);
Failure duplicate_member(Position at, std::string_view name);
Failure unreadable_name(Position at);

}  // namespace detail

// Reads a member's value with Read into the field Field of the record.
template <auto Field, auto Read>
Status into(const Value& v, typename detail::MemberPointer<decltype(Field)>::Owner& record) {
  return Read(v, record.*Field);
}

// An array whose elements are read with ReadElement.
template <auto ReadElement>
Status read_array(const Value& v, std::vector<typename detail::ReaderTarget<decltype(ReadElement)>::type>& out) {
  if (v.kind != Kind::array) return detail::wrong_kind(v, "an array");
  out.clear();
  out.resize(v.items.size());
  for (std::size_t i = 0; i < v.items.size(); ++i) {
    if (Status s = ReadElement(v.items[i], out[i]); !s) return s;
  }
  return Ok{};
}

// A record in either form, per its member table.
template <class T>
Status read_record(const Value& v, T& out, std::span<const Member<T>> members) {
  if (v.kind == Kind::array) {
    if (v.items.size() > members.size()) return detail::too_many_values(v.items[members.size()], members.size());
    for (std::size_t i = v.items.size(); i < members.size(); ++i) {
      if (members[i].presence != Presence::defaulted) return detail::missing_value(v, members[i].name);
    }
    for (std::size_t i = 0; i < v.items.size(); ++i) {
      if (Status s = members[i].read(v.items[i], out); !s) return s;
    }
    return Ok{};
  }
  if (v.kind != Kind::object) return detail::wrong_kind(v, "an object or an array");
  std::vector<bool> seen(members.size());
  for (std::size_t k = 0; k < v.items.size(); ++k) {
    // Whether such a name is listed cannot be told: it is refused, listed or not.
    if (v.name_unreadable[k]) return detail::unreadable_name(v.name_at[k]);
    for (std::size_t i = 0; i < members.size(); ++i) {
      if (members[i].name != v.names[k]) continue;
      if (seen[i]) return detail::duplicate_member(v.name_at[k], members[i].name);
      seen[i] = true;
      if (Status s = members[i].read(v.items[k], out); !s) return s;
      break;
    }
  }
  for (std::size_t i = 0; i < members.size(); ++i) {
    if (!seen[i] && members[i].presence == Presence::required) return detail::missing_member(v, members[i].name);
  }
  return Ok{};
}

// The reader of the record type whose member table is Members.
template <const auto& Members>
Status record(const Value& v, typename std::remove_cvref_t<decltype(Members[0])>::Record& out) {
  using T = typename std::remove_cvref_t<decltype(Members[0])>::Record;
  return read_record<T>(v, out, std::span<const Member<T>>(Members));
}

// Parses text and reads its root value with Read into out.
template <auto Read, class T>
Status read_document(std::string_view text, T& out) {
  Result<Value> root = parse_document(text);
  if (!root) return Failure{root.error()};
  return Read(*root, out);
}

}  // namespace pickwise::json
