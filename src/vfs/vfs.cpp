#include "vfs/vfs.h"

#include <algorithm>
#include <atomic>
#include <fstream>
#include <iterator>
#include <mutex>
#include <system_error>

#include "text/utf8.h"

namespace pickwise {

Vfs::Vfs(std::map<std::string, Bytes> entries) : held_(std::move(entries)) {
  // Map nodes and vector buffers stay put when the store moves: the views stay good.
  for (const auto& [name, bytes] : held_) entries_.emplace_hint(entries_.end(), name, EntryBytes(bytes));
}

Vfs Vfs::viewing(std::map<std::string, EntryBytes> entries) {
  Vfs store;
  store.entries_ = std::move(entries);
  return store;
}

std::optional<Bytes> Vfs::read(const std::string& name) const {
  auto it = entries_.find(name);
  if (it == entries_.end()) return std::nullopt;
  return Bytes(it->second.begin(), it->second.end());
}

std::map<std::string, Bytes> Vfs::copy_entries() const {
  std::map<std::string, Bytes> copies;
  for (const auto& [name, bytes] : entries_) copies.emplace_hint(copies.end(), name, Bytes(bytes.begin(), bytes.end()));
  return copies;
}

namespace {

std::uint64_t read_le(std::span<const std::uint8_t> bytes, std::uint64_t pos, int width) {
  std::uint64_t value = 0;
  for (int i = width - 1; i >= 0; --i) value = (value << 8) | bytes[pos + static_cast<std::uint64_t>(i)];
  return value;
}

void write_le(Bytes& out, std::uint64_t value, int width) {
  for (int i = 0; i < width; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

}  // namespace

namespace {

// The entries of a pack, viewing `bytes`; nothing on any malformation.
std::optional<std::map<std::string, EntryBytes>> pack_entries(std::span<const std::uint8_t> bytes) {
  // All positions and lengths in 64 bits, so no field can wrap the position.
  const std::uint64_t size = bytes.size();
  if (size < 4) return std::nullopt;
  const std::uint64_t count = read_le(bytes, 0, 4);
  std::map<std::string, EntryBytes> entries;
  std::uint64_t pos = 4;
  for (std::uint64_t n = 0; n < count; ++n) {
    if (size - pos < 2) return std::nullopt;
    const std::uint64_t name_len = read_le(bytes, pos, 2);
    pos += 2;
    if (size - pos < name_len) return std::nullopt;
    std::string name(reinterpret_cast<const char*>(bytes.data() + pos), name_len);
    if (!is_valid_utf8(name)) return std::nullopt;
    pos += name_len;
    if (size - pos < 4) return std::nullopt;
    const std::uint64_t data_len = read_le(bytes, pos, 4);
    pos += 4;
    if (size - pos < data_len) return std::nullopt;
    // A later entry with the same name replaces the earlier one.
    entries[std::move(name)] = bytes.subspan(pos, data_len);
    pos += data_len;
  }
  return entries;
}

}  // namespace

std::optional<Vfs> parse_pack(std::span<const std::uint8_t> bytes) {
  std::optional<std::map<std::string, EntryBytes>> views = pack_entries(bytes);
  if (!views) return std::nullopt;
  std::map<std::string, Bytes> entries;
  for (auto& [name, data] : *views) entries.emplace_hint(entries.end(), name, Bytes(data.begin(), data.end()));
  return Vfs(std::move(entries));
}

std::optional<Vfs> parse_pack_in_place(std::span<const std::uint8_t> bytes) {
  std::optional<std::map<std::string, EntryBytes>> views = pack_entries(bytes);
  if (!views) return std::nullopt;
  return Vfs::viewing(std::move(*views));
}

Bytes build_pack(const std::map<std::string, Bytes>& entries) {
  Bytes out;
  write_le(out, entries.size(), 4);
  for (const auto& [name, data] : entries) {
    write_le(out, name.size(), 2);
    out.insert(out.end(), name.begin(), name.end());
    write_le(out, data.size(), 4);
    out.insert(out.end(), data.begin(), data.end());
  }
  return out;
}

std::optional<Vfs> load_directory(const std::filesystem::path& dir) {
  namespace fs = std::filesystem;
  std::error_code ec;
  std::map<std::string, Bytes> entries;
  // Linked folders are followed (a data folder may link its icons/ from elsewhere), but
  // not a link back to a folder being walked, so that a loop ends.
  fs::recursive_directory_iterator it(dir, fs::directory_options::follow_directory_symlink, ec), end;
  if (ec) return std::nullopt;
  std::vector<fs::path> walked{fs::canonical(dir, ec)};  // the folders holding the entry, outermost first
  if (ec) return std::nullopt;
  for (; it != end; it.increment(ec)) {
    if (ec) return std::nullopt;
    // Dot-files and dot-folders (build markers, editor and system files) are not game data.
    const auto name = it->path().filename().u8string();
    if (!name.empty() && name[0] == u8'.') {
      if (it->is_directory(ec)) it.disable_recursion_pending();
      continue;
    }
    walked.resize(static_cast<std::size_t>(it.depth()) + 1);
    if (it->is_directory(ec)) {
      fs::path real = fs::canonical(it->path(), ec);
      if (ec) return std::nullopt;
      if (std::find(walked.begin(), walked.end(), real) != walked.end()) {
        it.disable_recursion_pending();
      } else {
        walked.push_back(std::move(real));
      }
      continue;
    }
    if (!it->is_regular_file(ec)) continue;
    const auto relative = it->path().lexically_relative(dir).generic_u8string();
    std::ifstream in(it->path(), std::ios::binary);
    if (!in) return std::nullopt;
    Bytes data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    entries[std::string(relative.begin(), relative.end())] = std::move(data);
  }
  if (ec) return std::nullopt;
  return Vfs(std::move(entries));
}

namespace {

// The process-wide store: set once, never changed or freed while the process runs.
std::once_flag install_once;
std::atomic<const Vfs*> installed_store{nullptr};

}  // namespace

bool install_vfs(Vfs vfs) {
  bool installed_now = false;
  std::call_once(install_once, [&] {
    installed_store.store(new Vfs(std::move(vfs)), std::memory_order_release);
    installed_now = true;
  });
  return installed_now;
}

const Vfs* installed_vfs() { return installed_store.load(std::memory_order_acquire); }

std::optional<Bytes> read_entry(const std::string& name) {
  const Vfs* store = installed_vfs();
  if (!store) return std::nullopt;
  return store->read(name);
}

}  // namespace pickwise
