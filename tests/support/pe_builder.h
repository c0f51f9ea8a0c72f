#pragma once
// A small but well-formed PE32+ executable image for the tests of what reads one back: one
// section holding an import directory, a delay-load directory and a resource tree.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace pickwise::testing {

struct PeResource {
  std::uint16_t type = 10;  // RT_RCDATA
  std::uint16_t id = 0;
  std::string data;
};

struct PeContents {
  std::vector<std::string> imports;
  std::vector<std::string> delay_imports;
  std::vector<PeResource> resources;
};

namespace pe_detail {
inline void put16(std::string& out, std::size_t at, std::uint32_t value) {
  if (out.size() < at + 2) out.resize(at + 2, '\0');
  out[at] = static_cast<char>(value & 0xFF);
  out[at + 1] = static_cast<char>((value >> 8) & 0xFF);
}
inline void put32(std::string& out, std::size_t at, std::uint32_t value) {
  put16(out, at, value & 0xFFFF);
  put16(out, at + 2, value >> 16);
}
inline std::size_t align(std::size_t value, std::size_t to) { return (value + to - 1) / to * to; }
}  // namespace pe_detail

inline std::string build_pe(const PeContents& contents) {
  using namespace pe_detail;
  constexpr std::uint32_t kSectionAddress = 0x1000;
  constexpr std::size_t kSectionOffset = 0x200;
  std::string body;

  // The DLL tables: descriptors ending with one of zeros, the names after them.
  const auto dll_table = [&](const std::vector<std::string>& names, std::size_t entry, std::size_t name_field) {
    const std::size_t table = align(body.size(), 8);
    body.resize(table + (names.size() + 1) * entry, '\0');
    for (std::size_t i = 0; i < names.size(); ++i) {
      const std::size_t name_at = body.size();
      body += names[i];
      body += '\0';
      put32(body, table + i * entry + name_field, static_cast<std::uint32_t>(kSectionAddress + name_at));
    }
    return table;
  };
  const std::size_t imports = dll_table(contents.imports, 20, 12);
  const std::size_t imports_end = body.size();
  const std::size_t delays = dll_table(contents.delay_imports, 32, 4);
  const std::size_t delays_end = body.size();

  // The resource tree: types, then ids, then one language each, then the data entries.
  std::map<std::uint16_t, std::vector<const PeResource*>> by_type;
  for (const auto& resource : contents.resources) by_type[resource.type].push_back(&resource);
  const std::size_t tree = align(body.size(), 8);
  body.resize(tree, '\0');
  const auto directory = [&](std::size_t count) {
    const std::size_t at = body.size() - tree;
    body.resize(body.size() + 16 + count * 8, '\0');
    put16(body, tree + at + 14, static_cast<std::uint32_t>(count));
    return at;
  };
  const std::size_t root = directory(by_type.size());
  std::size_t type_index = 0;
  std::vector<std::pair<std::size_t, const PeResource*>> data_entries;  // language entry, resource
  for (const auto& [type, resources] : by_type) {
    const std::size_t ids = directory(resources.size());
    put32(body, tree + root + 16 + type_index * 8, type);
    put32(body, tree + root + 16 + type_index * 8 + 4, 0x80000000u | static_cast<std::uint32_t>(ids));
    ++type_index;
    for (std::size_t i = 0; i < resources.size(); ++i) {
      const std::size_t languages = directory(1);
      put32(body, tree + ids + 16 + i * 8, resources[i]->id);
      put32(body, tree + ids + 16 + i * 8 + 4, 0x80000000u | static_cast<std::uint32_t>(languages));
      put32(body, tree + languages + 16, 0x040C);
      data_entries.emplace_back(languages + 16, resources[i]);
    }
  }
  for (const auto& [language_entry, resource] : data_entries) {
    const std::size_t entry = body.size() - tree;
    body.resize(body.size() + 16, '\0');
    put32(body, tree + language_entry + 4, static_cast<std::uint32_t>(entry));
    const std::size_t data = align(body.size(), 8);
    body.resize(data, '\0');
    body += resource->data;
    put32(body, tree + entry, static_cast<std::uint32_t>(kSectionAddress + data));
    put32(body, tree + entry + 4, static_cast<std::uint32_t>(resource->data.size()));
  }
  const std::size_t tree_end = body.size();

  std::string file(kSectionOffset, '\0');
  file[0] = 'M';
  file[1] = 'Z';
  put32(file, 0x3C, 0x40);
  file.replace(0x40, 4, std::string("PE\0\0", 4));
  put16(file, 0x44, 0x8664);  // x86-64
  put16(file, 0x46, 1);       // one section
  put16(file, 0x54, 240);     // the optional header's size
  put16(file, 0x56, 0x22);
  const std::size_t optional = 0x58;
  put16(file, optional, 0x20B);  // PE32+
  put32(file, optional + 108, 16);
  const auto set_directory = [&](std::size_t index, std::size_t at, std::size_t end) {
    if (end == at) return;
    put32(file, optional + 112 + index * 8, static_cast<std::uint32_t>(kSectionAddress + at));
    put32(file, optional + 112 + index * 8 + 4, static_cast<std::uint32_t>(end - at));
  };
  if (!contents.imports.empty()) set_directory(1, imports, imports_end);
  if (!contents.resources.empty()) set_directory(2, tree, tree_end);
  if (!contents.delay_imports.empty()) set_directory(13, delays, delays_end);
  const std::size_t section = optional + 240;
  file.replace(section, 6, ".rdata");
  put32(file, section + 8, static_cast<std::uint32_t>(body.size()));
  put32(file, section + 12, kSectionAddress);
  put32(file, section + 16, static_cast<std::uint32_t>(body.size()));
  put32(file, section + 20, kSectionOffset);
  return file + body;
}

}  // namespace pickwise::testing
