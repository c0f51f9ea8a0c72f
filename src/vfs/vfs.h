#pragma once
// The read-only game data store: entry name to bytes, parsed once from the pack
// the program carries and installed for the whole process.
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace pickwise {

using Bytes = std::vector<std::uint8_t>;
// An entry's bytes, inside the store or inside the pack it views.
using EntryBytes = std::span<const std::uint8_t>;

class Vfs {
 public:
  Vfs() = default;
  // A store holding its entries.
  explicit Vfs(std::map<std::string, Bytes> entries);
  // A store viewing entries held elsewhere, which must outlive it.
  static Vfs viewing(std::map<std::string, EntryBytes> entries);

  // Moves keep the entries where they are; a copy would view the original's.
  Vfs(Vfs&&) noexcept = default;
  Vfs& operator=(Vfs&&) noexcept = default;
  Vfs(const Vfs&) = delete;
  Vfs& operator=(const Vfs&) = delete;

  // A fresh copy of the entry, or nothing when the name is unknown. Names are
  // compared byte for byte.
  std::optional<Bytes> read(const std::string& name) const;
  const std::map<std::string, EntryBytes>& entries() const { return entries_; }
  // Every entry copied, to change or compare.
  std::map<std::string, Bytes> copy_entries() const;

 private:
  std::map<std::string, Bytes> held_;  // empty for a store viewing its entries
  std::map<std::string, EntryBytes> entries_;
};

// Parses a pack, the store holding a copy of its entries; nothing on any malformation.
std::optional<Vfs> parse_pack(std::span<const std::uint8_t> bytes);
// The same, the store viewing the entries inside `bytes`, which must outlive it: for the
// pack the program carries, which is there for the whole process.
std::optional<Vfs> parse_pack_in_place(std::span<const std::uint8_t> bytes);

// Serialises entries into the pack format (entries written in map order).
Bytes build_pack(const std::map<std::string, Bytes>& entries);

// The development form: every regular file under dir, named by its path relative
// to dir with "/" separators, linked folders and files followed (a link back to a folder
// being walked excepted). Nothing when dir cannot be walked or a file read.
std::optional<Vfs> load_directory(const std::filesystem::path& dir);

// Process-wide store. The first install wins; later ones are discarded.
// Returns whether this call installed the store.
bool install_vfs(Vfs vfs);
// The installed store, or nullptr before installation.
const Vfs* installed_vfs();
// read_entry: a copy of an installed entry; nothing when not installed or absent.
std::optional<Bytes> read_entry(const std::string& name);

}  // namespace pickwise
