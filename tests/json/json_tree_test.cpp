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
      {"\"\\x\"", "line 1, column 3: ", "forbidden character after backslash"},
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

// Numbers beyond the double range and unpaired surrogate escapes parse (an ignored member
// may hold them) but are marked so that no reader takes them.
TEST(ParseDocument, MarksValuesNoReaderTakes) {
  const std::string digits400 = "1" + std::string(399, '0');
  struct Case {
    std::string text;
    Kind kind;
    std::string literal;
    bool unreadable;
  };
  const Case cases[] = {
      {"1e400", Kind::number, "1e400", true},
      {"-1.5E+309", Kind::number, "-1.5E+309", true},
      {"1.8e308", Kind::number, "1.8e308", true},
      {digits400, Kind::number, digits400, true},
      {"0.00001e314", Kind::number, "0.00001e314", true},
      {"0.00001e313", Kind::number, "0.00001e313", false},
      {"1.7976931348623157e308", Kind::number, "1.7976931348623157e308", false},
      {"1e-400", Kind::number, "1e-400", false},  // too small for a double: taken as 0
      {"0.0000000001e-400", Kind::number, "0.0000000001e-400", false},
      {"0e99999999999999999999", Kind::number, "0e99999999999999999999", false},
      {"\"\\ud800\"", Kind::string, "\xEF\xBF\xBD", true},
      {"\"a\\uDFFFb\"", Kind::string, "a\xEF\xBF\xBD" "b", true},
      {"\"\\ud800\\u0041\"", Kind::string, "\xEF\xBF\xBD" "A", true},
      {"\"\\ud800\\ud83d\\ude00\"", Kind::string, "\xEF\xBF\xBD\xF0\x9F\x98\x80", true},
      {"\"\\ud83d\\ude00 1e400\"", Kind::string, "\xF0\x9F\x98\x80 1e400", false},
      {"\"\\\\ud800\"", Kind::string, "\\ud800", false},  // an escaped backslash, then text
  };
  for (const auto& c : cases) {
    const auto doc = parse_document(c.text);
    ASSERT_TRUE(doc) << c.text << ": " << doc.error();
    EXPECT_EQ(doc->kind, c.kind) << c.text;
    EXPECT_EQ(doc->text, c.literal) << c.text;
    EXPECT_EQ(doc->unreadable, c.unreadable) << c.text;
  }

  // Only the values holding one are marked, wherever they sit; positions stay true.
  const auto doc = parse_document("{\"\\udc00\": [1e999, \"x\", 2],\n \"b\": \"\\ud800\"}");
  ASSERT_TRUE(doc) << doc.error();
  EXPECT_EQ(doc->names, (std::vector<std::string>{"\xEF\xBF\xBD", "b"}));
  EXPECT_EQ(doc->name_unreadable, (std::vector<bool>{true, false}));
  const Value& list = doc->items[0];
  EXPECT_TRUE(list.items[0].unreadable);
  EXPECT_FALSE(list.unreadable || list.items[1].unreadable || list.items[2].unreadable);
  EXPECT_EQ(list.items[2].at, (Position{1, 25}));
  EXPECT_TRUE(doc->items[1].unreadable);
  EXPECT_EQ(doc->items[1].at, (Position{2, 7}));
}

// What is handed to the lexer in place of those values never hides another fault.
TEST(ParseDocument, OtherFaultsNearThemStayWithTheirPositions) {
  struct Case {
    const char* text;
    const char* prefix;
    const char* fragment;
  };
  const Case cases[] = {
      {"[01e400]", "line 1, column 7: ", "expected ']'"},
      {"[1e400x]", "line 1, column 7: ", "invalid literal"},
      {"[1e400, ]", "line 1, column 9: ", "unexpected ']'"},
      {"[-1e400.5]", "line 1, column 8: ", "expected ']'"},
      {"[1e400e5]", "line 1, column 7: ", "expected ']'"},
      {"\"\\ud800\\u12\"", "line 1, column 12: ", "must be followed by 4 hex digits"},
      {"\"\\ud800", "line 1, column 8: ", "missing closing quote"},
      {"[\"\\ud800\"] 1e400", "line 1, column 16: ", "expected end of input"},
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
