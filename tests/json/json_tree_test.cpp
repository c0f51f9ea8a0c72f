#include "json/json_tree.h"

#include <gtest/gtest.h>

namespace pickwise::json {
namespace {

TEST(ParseDocument, BuildsTreeWithPositions) {
  const auto doc = parse_document("{\n  \"é\": [1, -2.5e3 , \"x\\ny\", true, null],\n\t\"b\" : {}\n}");
  ASSERT_TRUE(doc) << doc.error();
  const Value& root = *doc;
  EXPECT_EQ(root.kind, Kind::object);
  EXPECT_EQ(root.at, (Position{1, 1}));
  ASSERT_EQ(root.names, (std::vector<std::string>{"é", "b"}));
  EXPECT_EQ(root.name_at[0], (Position{2, 3}));
  EXPECT_EQ(root.name_at[1], (Position{3, 2}));  // a tab is one column

  const Value& list = root.items[0];
  EXPECT_EQ(list.kind, Kind::array);
  EXPECT_EQ(list.at, (Position{2, 8}));  // columns count characters, not bytes
  ASSERT_EQ(list.items.size(), 5u);
  EXPECT_EQ(list.items[0].text, "1");
  EXPECT_EQ(list.items[1].kind, Kind::number);
  EXPECT_EQ(list.items[1].text, "-2.5e3");  // numbers keep their literal
  EXPECT_EQ(list.items[1].at, (Position{2, 12}));
  EXPECT_EQ(list.items[2].text, "x\ny");
  EXPECT_EQ(list.items[2].at, (Position{2, 21}));
  EXPECT_EQ(list.items[3].kind, Kind::boolean);
  EXPECT_TRUE(list.items[3].boolean);
  EXPECT_EQ(list.items[4].kind, Kind::null);
  EXPECT_EQ(list.items[4].at, (Position{2, 35}));

  EXPECT_EQ(root.items[1].kind, Kind::object);
  EXPECT_TRUE(root.items[1].items.empty());
  EXPECT_EQ(root.items[1].at, (Position{3, 8}));
}

TEST(ParseDocument, AcceptsScalarRootsAndSurroundingSpace) {
  struct Case {
    const char* text;
    Kind kind;
    const char* literal;
  };
  const Case cases[] = {
      {" \r\n\t42 \n", Kind::number, "42"},
      {"18446744073709551616", Kind::number, "18446744073709551616"},  // beyond 64 bits: still a literal
      {"\"\\u00e9\\ud83d\\ude00\"", Kind::string, "é\xF0\x9F\x98\x80"},
      {"\xEF\xBB\xBF\"bom\"", Kind::string, "bom"},
      {"false", Kind::boolean, ""},
  };
  for (const auto& c : cases) {
    const auto doc = parse_document(c.text);
    ASSERT_TRUE(doc) << c.text << ": " << doc.error();
    EXPECT_EQ(doc->kind, c.kind) << c.text;
    EXPECT_EQ(doc->text, c.literal) << c.text;
  }
}

TEST(ParseDocument, DuplicateNamesStayForTheRecordReader) {
  const auto doc = parse_document(R"({"a": 1, "a": 2})");
  ASSERT_TRUE(doc);
  EXPECT_EQ(doc->names, (std::vector<std::string>{"a", "a"}));
}

TEST(ParseDocument, NestingLimit) {
  const auto nested = [](std::size_t depth, char open, char close) {
    return std::string(depth, open) + std::string(depth, close);
  };
  EXPECT_TRUE(parse_document(nested(kMaxDepth, '[', ']')));

  const auto too_deep = parse_document(nested(kMaxDepth + 1, '[', ']'));
  ASSERT_FALSE(too_deep);
  EXPECT_EQ(too_deep.error(), "line 1, column 129: nesting deeper than 128 levels");

  std::string objects;
  for (std::size_t i = 0; i <= kMaxDepth; ++i) objects += "{\"a\":";
  objects += "1" + std::string(kMaxDepth + 1, '}');
  EXPECT_FALSE(parse_document(objects));
}

TEST(ParseDocument, RejectsBadDocumentsWithPosition) {
  struct Case {
    const char* text;
    const char* prefix;    // where
    const char* fragment;  // what
  };
  const Case cases[] = {
      {"", "line 1, column 1: ", "unexpected end of input"},
      {"   ", "line 1, column 4: ", "unexpected end of input"},
      {"[1,]", "line 1, column 4: ", "unexpected ']'"},
      {"[1,2", "line 1, column 5: ", "expected ']'"},
      {"[1 2]", "line 1, column 4: ", "expected ']'"},
      {"{\"a\" 1}", "line 1, column 6: ", "expected ':'"},
      {"{\"a\":1,}", "line 1, column 8: ", "expected string literal"},
      {"{a:1}", "line 1, column 2: ", "syntax error"},
      {"[1] 2", "line 1, column 5: ", "expected end of input"},
      {"[1]\n  x", "line 2, column 3: ", "expected end of input"},
      {"{}{}", "line 1, column 3: ", "expected end of input"},
      {"[tru]", "line 1, column 5: ", "invalid literal"},
      {"'a'", "line 1, column 1: ", "invalid literal"},
      {"NaN", "line 1, column 1: ", "invalid literal"},
      {"/* note */ 1", "line 1, column 1: ", "invalid literal"},
      {"01", "line 1, column 2: ", "expected end of input"},
      {"[-]", "line 1, column 3: ", "invalid number"},
      {"1.", "line 1, column 3: ", "invalid number"},
      {"[1e400]", "line 1, column 6: ", "number overflow"},
      {"\"\\x\"", "line 1, column 3: ", "forbidden character after backslash"},
      {"\"\\ud800\"", "line 1, column 8: ", "surrogate"},
      {"\"a\x01\"", "line 1, column 3: ", "control character"},
      {"[\"\xC3\x28\"]", "line 1, column 3: ", "invalid UTF-8"},
      {"\"\xC0\xAF\"", "line 1, column 2: ", "invalid UTF-8"},              // overlong
      {"\"\xED\xA0\x80\"", "line 1, column 2: ", "invalid UTF-8"},          // surrogate
      {"\"é\"\n\"\xF4\x90\x80\x80\"", "line 2, column 2: ", "invalid UTF-8"},  // above U+10FFFF
      {"[1]\xFF", "line 1, column 4: ", "invalid UTF-8"},
  };
  for (const auto& c : cases) {
    const auto doc = parse_document(c.text);
    ASSERT_FALSE(doc) << c.text;
    EXPECT_TRUE(doc.error().starts_with(c.prefix)) << c.text << ": " << doc.error();
    EXPECT_NE(doc.error().find(c.fragment), std::string::npos) << c.text << ": " << doc.error();
  }
}

TEST(ParseDocument, NulByteIsRejected) {
  EXPECT_FALSE(parse_document(std::string_view("[1]\0", 4)));
  EXPECT_FALSE(parse_document(std::string_view("\"a\0\"", 4)));
}

}  // namespace
}  // namespace pickwise::json
