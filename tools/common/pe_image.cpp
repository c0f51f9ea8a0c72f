#include "pe_image.h"

#include <algorithm>
#include <optional>

namespace pickwise::tools {

namespace {

std::optional<std::uint32_t> u32(std::span<const std::uint8_t> bytes, std::size_t at) {
  if (at > bytes.size() || bytes.size() - at < 4) return std::nullopt;
  return static_cast<std::uint32_t>(bytes[at]) | static_cast<std::uint32_t>(bytes[at + 1]) << 8 |
         static_cast<std::uint32_t>(bytes[at + 2]) << 16 | static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

std::optional<std::uint16_t> u16(std::span<const std::uint8_t> bytes, std::size_t at) {
  if (at > bytes.size() || bytes.size() - at < 2) return std::nullopt;
  return static_cast<std::uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

const Failure kNotAnExecutable{"pas un exécutable Windows (en-têtes PE illisibles)"};
const Failure kDamaged{"exécutable endommagé (tables d'imports ou de ressources illisibles)"};

constexpr std::uint16_t kPe32 = 0x10b;
constexpr std::uint16_t kPe32Plus = 0x20b;
constexpr std::uint32_t kImportEntryBytes = 20;  // IMAGE_IMPORT_DESCRIPTOR
constexpr std::uint32_t kImportNameOffset = 12;
constexpr std::uint32_t kDelayEntryBytes = 32;  // the delay-load descriptor
constexpr std::uint32_t kDelayNameOffset = 4;
// More than any real executable holds: a damaged table cannot keep the reader busy.
constexpr std::size_t kMaxEntries = 4096;

}  // namespace

Result<PeImage> PeImage::parse(std::span<const std::uint8_t> file) {
  if (file.size() < 64 || file[0] != 'M' || file[1] != 'Z') return kNotAnExecutable;
  const auto pe = u32(file, 0x3C);
  if (!pe || !u32(file, *pe) || *u32(file, *pe) != 0x00004550) return kNotAnExecutable;  // "PE\0\0"
  const std::size_t coff = *pe + 4;
  const auto section_count = u16(file, coff + 2);
  const auto optional_size = u16(file, coff + 16);
  const std::size_t optional = coff + 20;
  const auto magic = u16(file, optional);
  if (!section_count || !optional_size || !magic || (*magic != kPe32 && *magic != kPe32Plus)) {
    return kNotAnExecutable;
  }
  // Where the data directories start within the optional header, and their count before them.
  const std::size_t directories_at = *magic == kPe32Plus ? 112 : 96;
  const auto directory_count = u32(file, optional + directories_at - 4);
  if (!directory_count || *optional_size < directories_at) return kNotAnExecutable;
  const std::size_t directory_room = (*optional_size - directories_at) / 8;
  const auto directory = [&](std::uint32_t index) -> std::optional<Directory> {
    if (index >= *directory_count || index >= directory_room) return Directory{};
    const auto address = u32(file, optional + directories_at + index * 8);
    const auto size = u32(file, optional + directories_at + index * 8 + 4);
    if (!address || !size) return std::nullopt;
    return Directory{*address, *size};
  };

  PeImage image;
  image.file_ = file;
  const auto imports = directory(1), resources = directory(2), delay_imports = directory(13);
  if (!imports || !resources || !delay_imports) return kNotAnExecutable;
  image.imports_ = *imports;
  image.resources_ = *resources;
  image.delay_imports_ = *delay_imports;
  const std::size_t table = optional + *optional_size;
  for (std::size_t i = 0; i < *section_count; ++i) {
    const std::size_t at = table + i * 40;
    const auto address = u32(file, at + 12), raw_size = u32(file, at + 16), raw_offset = u32(file, at + 20);
    if (!address || !raw_size || !raw_offset) return kNotAnExecutable;
    // The section's data as far as the file holds it.
    const std::uint32_t in_file =
        *raw_offset >= file.size() ? 0 : std::min<std::uint32_t>(*raw_size, static_cast<std::uint32_t>(file.size() - *raw_offset));
    image.sections_.push_back({*address, in_file, *raw_offset});
  }
  return image;
}

std::span<const std::uint8_t> PeImage::at_address(std::uint32_t address, std::uint32_t size) const {
  for (const Section& section : sections_) {
    if (address < section.address) continue;
    const std::uint32_t into = address - section.address;
    if (into >= section.raw_size || section.raw_size - into < size) continue;
    return file_.subspan(section.raw_offset + into, size);
  }
  return {};
}

Result<std::string> PeImage::name_at(std::uint32_t address) const {
  for (const Section& section : sections_) {
    if (address < section.address || address - section.address >= section.raw_size) continue;
    const auto rest = file_.subspan(section.raw_offset + (address - section.address),
                                    section.raw_size - (address - section.address));
    const auto end = std::find(rest.begin(), rest.end(), std::uint8_t{0});
    if (end == rest.end() || end == rest.begin()) return kDamaged;
    return std::string(rest.begin(), end);
  }
  return kDamaged;
}

Result<std::vector<std::string>> PeImage::dll_names(const Directory& directory, std::uint32_t entry_size,
                                                    std::uint32_t name_offset) const {
  std::vector<std::string> names;
  if (directory.address == 0) return names;
  for (std::size_t i = 0; i < kMaxEntries; ++i) {
    const auto offset = static_cast<std::uint64_t>(i) * entry_size;
    if (directory.address + offset > 0xFFFFFFFFu - entry_size) return kDamaged;
    const auto entry = at_address(static_cast<std::uint32_t>(directory.address + offset), entry_size);
    if (entry.empty()) return kDamaged;
    // The table ends with an entry of zeros.
    if (std::all_of(entry.begin(), entry.end(), [](std::uint8_t b) { return b == 0; })) return names;
    auto name = name_at(*u32(entry, name_offset));
    if (!name) return Failure{name.error()};
    names.push_back(std::move(*name));
  }
  return kDamaged;
}

Result<std::vector<std::string>> PeImage::imported_dlls() const {
  auto names = dll_names(imports_, kImportEntryBytes, kImportNameOffset);
  if (!names) return names;
  auto delayed = dll_names(delay_imports_, kDelayEntryBytes, kDelayNameOffset);
  if (!delayed) return delayed;
  names->insert(names->end(), delayed->begin(), delayed->end());
  return names;
}

Result<std::span<const std::uint8_t>> PeImage::resource(std::uint16_t type, std::uint16_t id) const {
  const Failure missing{"ressource " + std::to_string(id) + " absente"};
  if (resources_.address == 0) return missing;
  const auto tree = at_address(resources_.address, 16);
  if (tree.empty()) return missing;
  // The section's bytes from the tree's root on: the tree's offsets count from there.
  std::span<const std::uint8_t> root;
  for (const Section& section : sections_) {
    if (resources_.address >= section.address && resources_.address - section.address < section.raw_size) {
      const std::uint32_t into = resources_.address - section.address;
      root = file_.subspan(section.raw_offset + into, section.raw_size - into);
    }
  }
  // One level of the tree: the entry with the numeric id (or the first, for the language);
  // the offset it points to, and whether that is a further directory.
  struct Next {
    std::uint32_t offset;
    bool directory;
  };
  const auto find = [&](std::uint32_t directory, std::optional<std::uint16_t> wanted) -> Result<std::optional<Next>> {
    const auto named = u16(root, std::size_t{directory} + 12), numbered = u16(root, std::size_t{directory} + 14);
    if (!named || !numbered) return kDamaged;
    for (std::size_t i = 0; i < std::size_t{*named} + *numbered; ++i) {
      const std::size_t entry = std::size_t{directory} + 16 + i * 8;
      const auto name = u32(root, entry), target = u32(root, entry + 4);
      if (!name || !target) return kDamaged;
      const bool by_name = (*name & 0x80000000u) != 0;
      if (wanted && (by_name || *name != *wanted)) continue;
      return std::optional<Next>(Next{*target & 0x7FFFFFFFu, (*target & 0x80000000u) != 0});
    }
    return std::optional<Next>();
  };
  std::uint32_t directory = 0;
  const std::optional<std::uint16_t> path[] = {type, id, std::nullopt};
  for (std::size_t level = 0; level < 3; ++level) {
    const auto next = find(directory, path[level]);
    if (!next) return Failure{next.error()};
    if (!*next) return missing;
    const bool last = level == 2;
    if ((*next)->directory == last) return kDamaged;  // directories down to the language, then data
    directory = (*next)->offset;
  }
  // The data entry: the data's address (relative to the image, not to the tree) and size.
  const auto address = u32(root, directory), size = u32(root, std::size_t{directory} + 4);
  if (!address || !size) return kDamaged;
  const auto data = at_address(*address, *size);
  if (data.empty() && *size != 0) return kDamaged;
  return data;
}

}  // namespace pickwise::tools
