#include "json/json_records.h"

#include <gtest/gtest.h>

namespace pickwise::json {
namespace {

struct Part {
  std::uint32_t n = 0;
  bool operator==(const Part&) const = default;
};

struct Sample {
  std::string name;                  // required
  std::optional<std::string> kind;   // nullable, no default
  std::uint32_t count = 0;           // required
  std::string label = "none";        // defaulted
  std::optional<std::string> icon;   // defaulted to null
  std::vector<Part> parts;           // defaulted to empty
  bool operator==(const Sample&) const = default;
};

constexpr Member<Part> kPart[] = {
    {"n", Presence::required, into<&Part::n, read_u32>},
};

constexpr Member<Sample> kSample[] = {
    {"name", Presence::required, into<&Sample::name, read_string>},
    {"kind", Presence::nullable, into<&Sample::kind, read_nullable_string>},
    {"count", Presence::required, into<&Sample::count, read_u32>},
    {"label", Presence::defaulted, into<&Sample::label, read_string>},
    {"icon", Presence::defaulted, into<&Sample::icon, read_nullable_string>},
    {"parts", Presence::defaulted, into<&Sample::parts, read_array<record<kPart>>>},
};

Result<Sample> read_sample(std::string_view text) {
  Sample out;
  if (Status s = read_document<record<kSample>>(text, out); !s) return Failure{s.error()};
  return out;
}

TEST(ReadRecord, AcceptsBothForms) {
  struct Case {
    const char* text;
    Sample expected;
  };
  const Case cases[] = {
      {R"({"name": "a", "kind": "k", "count": 3, "label": "l", "icon": "i", "parts": [{"n": 5}, [6]]})",
       {"a", "k", 3, "l", "i", {{5}, {6}}}},
      {R"({"count": 1, "name": "a"})", {"a", std::nullopt, 1, "none", std::nullopt, {}}},
      {R"({"name": "a", "kind": null, "count": 1, "icon": null})", {"a", std::nullopt, 1, "none", std::nullopt, {}}},
      {R"({"name": "a", "count": 1, "extra": [1, {"deep": true}], "extra": 2})",
       {"a", std::nullopt, 1, "none", std::nullopt, {}}},
      // An ignored member may hold what no reader takes.
      {R"({"name": "a", "n": 1e400, "s": "\ud800", "count": 1, "x": [{"\udfff": -1e999}]})",
       {"a", std::nullopt, 1, "none", std::nullopt, {}}},
      {R"(["a", "k", 3, "l", "i", [[5]]])", {"a", "k", 3, "l", "i", {{5}}}},
      {R"(["a", null, 4294967295])", {"a", std::nullopt, 4294967295u, "none", std::nullopt, {}}},
      {R"(["a", null, 0, "l", null])", {"a", std::nullopt, 0, "l", std::nullopt, {}}},
  };
  for (const auto& c : cases) {
    const auto got = read_sample(c.text);
    ASSERT_TRUE(got) << c.text << ": " << got.error();
    EXPECT_EQ(*got, c.expected) << c.text;
  }
}

TEST(ReadRecord, RejectsWithPositionAndReason) {
  struct Case {
    const char* text;
    const char* message;
  };
  const Case cases[] = {
      {R"({"name": "a", "name": "b", "count": 1})", R"(line 1, column 15: duplicate member "name")"},
      {"{\n  \"name\": \"a\"\n}", R"(line 1, column 1: missing member "count")"},
      {R"({"kind": "k", "count": 1})", R"(line 1, column 1: missing member "name")"},
      {R"(["a"])", R"(line 1, column 1: missing value for member "kind")"},
      {R"(["a", null])", R"(line 1, column 1: missing value for member "count")"},
      {R"(["a", null, 1, "l", null, [], 7])", "line 1, column 31: too many values, expected at most 6"},
      {R"("a")", "line 1, column 1: expected an object or an array, found a string"},
      {R"({"name": 1, "count": 1})", "line 1, column 10: expected a string, found 1"},
      {R"({"name": "a", "kind": 2, "count": 1})", "line 1, column 23: expected a string or null, found 2"},
      {R"({"name": null, "count": 1})", "line 1, column 10: expected a string, found null"},
      {R"({"name": "a", "count": 1, "label": null})", "line 1, column 36: expected a string, found null"},
      {R"({"name": "a", "count": 1, "parts": {}})", "line 1, column 36: expected an array, found an object"},
      {"[\"a\", null, 1, \"l\", null, [\n  [5], {\"n\": -5}]]",
       "line 2, column 14: expected an unsigned 32-bit integer, found -5"},
      {"[\"a\", null, 1, \"l\", null, [[5, 6]]]", "line 1, column 32: too many values, expected at most 1"},
      {"[\"a\", null, 1, \"l\", null, [[]]]", R"(line 1, column 28: missing value for member "n")"},
      {R"({"name": "a", "count": 1, "parts": [{"m": 5}]})", R"(line 1, column 37: missing member "n")"},
      {R"({"name": "a", "count": 1} x)", "line 1, column 27: syntax error"},
      {R"({"name": "\ud800", "count": 1})", "line 1, column 10: string with an unpaired UTF-16 surrogate escape"},
      {R"({"name": "a", "kind": "x\udc00", "count": 1})",
       "line 1, column 23: string with an unpaired UTF-16 surrogate escape"},
      // A record's member names are read, listed or not.
      {R"({"\ud800": 1, "name": "a", "count": 1})",
       "line 1, column 2: member name with an unpaired UTF-16 surrogate escape"},
      {R"({"name": "a", "count": 1, "x\udfffy": null})",
       "line 1, column 27: member name with an unpaired UTF-16 surrogate escape"},
      {R"({"name": "a", "count": 1, "parts": [{"n": 2, "\udbff": 0}]})",
       "line 1, column 46: member name with an unpaired UTF-16 surrogate escape"},
      {R"({"name": "a", "count": 1e400})", "line 1, column 24: number beyond the range of a double"},
      {R"(["a", null, 1, "l", null, [[1e400]]])", "line 1, column 29: number beyond the range of a double"},
  };
  for (const auto& c : cases) {
    const auto got = read_sample(c.text);
    ASSERT_FALSE(got) << c.text;
    EXPECT_TRUE(got.error().starts_with(c.message)) << c.text << ": " << got.error();
  }
}

TEST(ReadRecord, NestingLimitHoldsInsideIgnoredMembers) {
  const std::string deep = std::string(kMaxDepth, '[') + std::string(kMaxDepth, ']');
  const auto got = read_sample(R"({"name": "a", "count": 1, "extra": )" + deep + "}");
  ASSERT_FALSE(got);
  EXPECT_NE(got.error().find("nesting deeper than 128 levels"), std::string::npos) << got.error();
}

TEST(ReadUnsigned, IntegerLiteralsWithinWidth) {
  struct Case {
    const char* literal;
    bool ok32;
    bool ok64;
  };
  const Case cases[] = {
      {"0", true, true},
      {"4294967295", true, true},
      {"4294967296", false, true},
      {"18446744073709551615", false, true},
      {"18446744073709551616", false, false},
      {"-1", false, false},
      {"-0", false, false},
      {"6.5", false, false},
      {"1.0", false, false},
      {"1e2", false, false},
      {"\"5\"", false, false},
      {"true", false, false},
      {"null", false, false},
  };
  for (const auto& c : cases) {
    const auto doc = parse_document(c.literal);
    ASSERT_TRUE(doc) << c.literal;
    std::uint32_t v32 = 7;
    std::uint64_t v64 = 7;
    const Status s32 = read_u32(*doc, v32);
    const Status s64 = read_u64(*doc, v64);
    EXPECT_EQ(s32.ok(), c.ok32) << c.literal;
    EXPECT_EQ(s64.ok(), c.ok64) << c.literal;
    if (!s32) {
      EXPECT_EQ(s32.error().find("line 1, column 1: expected an unsigned 32-bit integer, found "), 0u) << s32.error();
    }
  }
  std::uint64_t big = 0;
  ASSERT_TRUE(read_u64(*parse_document("18446744073709551615"), big));
  EXPECT_EQ(big, 18446744073709551615u);
}

TEST(ReadArray, ReplacesContentAndChecksEachElement) {
  std::vector<std::string> out{"old"};
  ASSERT_TRUE((read_document<read_array<read_string>>(R"(["a", "b"])", out)));
  EXPECT_EQ(out, (std::vector<std::string>{"a", "b"}));
  ASSERT_TRUE((read_document<read_array<read_string>>("[]", out)));
  EXPECT_TRUE(out.empty());

  const Status bad = read_document<read_array<read_string>>(R"(["a", 1])", out);
  ASSERT_FALSE(bad);
  EXPECT_EQ(bad.error(), "line 1, column 7: expected a string, found 1");
}

TEST(ReadBool, OnlyLiterals) {
  bool b = false;
  ASSERT_TRUE(read_bool(*parse_document("true"), b));
  EXPECT_TRUE(b);
  EXPECT_FALSE(read_bool(*parse_document("1"), b));
}

}  // namespace
}  // namespace pickwise::json
