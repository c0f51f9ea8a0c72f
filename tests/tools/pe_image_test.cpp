// Reading an executable's imports and resources back from its file, whole or damaged.
#include "common/pe_image.h"

#include <gtest/gtest.h>

#include "support/pe_builder.h"

namespace pickwise::tools {
namespace {

std::span<const std::uint8_t> bytes(const std::string& text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

std::string text(std::span<const std::uint8_t> data) { return {data.begin(), data.end()}; }

const testing::PeContents kContents{
    {"KERNEL32.dll", "USER32.dll"},
    {"late.dll"},
    {{kRcDataResource, 101, "the pack"}, {kRcDataResource, 102, "identity lines\n"}, {16, 1, "version block"}},
};

TEST(PeImage, ListsImportsAndFindsResources) {
  const std::string file = testing::build_pe(kContents);
  const auto image = PeImage::parse(bytes(file));
  ASSERT_TRUE(image) << image.error();
  const auto dlls = image->imported_dlls();
  ASSERT_TRUE(dlls) << dlls.error();
  EXPECT_EQ(*dlls, (std::vector<std::string>{"KERNEL32.dll", "USER32.dll", "late.dll"}));

  struct Case {
    std::uint16_t type, id;
    const char* data;  // null: absent
  };
  const Case cases[] = {
      {kRcDataResource, 101, "the pack"},
      {kRcDataResource, 102, "identity lines\n"},
      {16, 1, "version block"},
      {kRcDataResource, 103, nullptr},  // no such id
      {16, 102, nullptr},               // the id under another type
      {3, 1, nullptr},                  // no such type
  };
  for (const auto& c : cases) {
    const auto found = image->resource(c.type, c.id);
    if (c.data == nullptr) {
      EXPECT_FALSE(found) << c.type << "/" << c.id;
    } else {
      ASSERT_TRUE(found) << c.type << "/" << c.id << ": " << found.error();
      EXPECT_EQ(text(*found), c.data);
    }
  }
}

TEST(PeImage, AnImageWithoutTablesHasNoImportsAndNoResources) {
  const std::string file = testing::build_pe({});
  const auto image = PeImage::parse(bytes(file));
  ASSERT_TRUE(image) << image.error();
  const auto dlls = image->imported_dlls();
  ASSERT_TRUE(dlls);
  EXPECT_TRUE(dlls->empty());
  EXPECT_FALSE(image->resource(kRcDataResource, 102));
}

TEST(PeImage, RefusesWhatIsNotAnExecutable) {
  for (const std::string& file : {std::string(), std::string("MZ a build"), std::string(200, 'M'),
                                 std::string("MZ") + std::string(62, '\0')}) {
    EXPECT_FALSE(PeImage::parse(bytes(file))) << file.size();
  }
}

// Every cut and every damaged byte gives an answer or an error, never a read outside the file
// (the sanitizer build checks that).
TEST(PeImage, DamagedFilesNeverReadOutside) {
  const std::string whole = testing::build_pe(kContents);
  const auto read_all = [](const std::string& file) {
    const auto image = PeImage::parse(bytes(file));
    if (!image) return;
    (void)image->imported_dlls();
    for (std::uint16_t id : {101, 102}) (void)image->resource(kRcDataResource, id);
  };
  for (std::size_t size = 0; size < whole.size(); ++size) read_all(whole.substr(0, size));
  for (std::size_t at = 0; at < whole.size(); ++at) {
    for (const unsigned char value : {0x00, 0x80, 0xFF}) {
      std::string damaged = whole;
      damaged[at] = static_cast<char>(value);
      read_all(damaged);
    }
  }
  // The closing entry of zeros damaged into one whose name lies outside the image.
  std::string open_table = whole;
  const std::size_t imports_at = 0x200;
  for (std::size_t i = imports_at + 40; i < imports_at + 60; ++i) open_table[i] = '\x01';
  const auto image = PeImage::parse(bytes(open_table));
  ASSERT_TRUE(image);
  EXPECT_FALSE(image->imported_dlls());
}

}  // namespace
}  // namespace pickwise::tools
