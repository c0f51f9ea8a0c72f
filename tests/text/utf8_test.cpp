#include "text/utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace pickwise {
namespace {

TEST(Utf8, DecodesValidTextAndReplacesEachBadByte) {
  struct Case {
    std::string bytes;
    std::u32string code_points;
    std::size_t valid_prefix;
  };
  const Case cases[] = {
      {"", U"", 0},
      {"Ab 1", U"Ab 1", 4},
      {"\xC3\xA9p\xC3\xA9" "e", U"\u00E9p\u00E9" "e", 6},                   // two-byte sequences
      {"\xE2\x80\x99", U"\u2019", 3},                                        // three bytes
      {"\xF0\x9F\x97\xA1", U"\U0001F5E1", 4},                                // four bytes
      {"\xF4\x8F\xBF\xBF", U"\U0010FFFF", 4},                                // the last code point
      {"a\x80z", U"a\uFFFDz", 1},                                            // a lone continuation byte
      {"\xC0\xAF", U"\uFFFD\uFFFD", 0},                                      // overlong "/"
      {"\xE0\x80\xAF", U"\uFFFD\uFFFD\uFFFD", 0},                            // overlong in three bytes
      {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD", 0},                            // a surrogate
      {"\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD", 0},                  // above U+10FFFF
      {"\xF8\x88\x80\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD", 0},        // no five-byte forms
      {"\xE2\x82" "A", U"\uFFFD\uFFFD" "A", 0},                              // cut short by a letter
      {"ok\xF0\x9F\x97", U"ok\uFFFD\uFFFD\uFFFD", 2},                        // cut short by the end
      {std::string("a\0b", 3), std::u32string(U"a\0b", 3), 3},              // NUL is a code point
  };
  for (const Case& c : cases) {
    EXPECT_EQ(decode_utf8(c.bytes), c.code_points) << c.bytes;
    EXPECT_EQ(valid_utf8_prefix(c.bytes), c.valid_prefix) << c.bytes;
    EXPECT_EQ(is_valid_utf8(c.bytes), c.valid_prefix == c.bytes.size()) << c.bytes;
    // Valid text comes back byte for byte; bad bytes come back as U+FFFD.
    const std::string again = encode_utf8(c.code_points);
    if (is_valid_utf8(c.bytes)) {
      EXPECT_EQ(again, c.bytes);
    } else {
      EXPECT_TRUE(is_valid_utf8(again)) << c.bytes;
    }
  }
}

}  // namespace
}  // namespace pickwise
