#pragma once
// A read-only view of a Windows executable (PE32 or PE32+) in memory: the DLLs it imports
// and its resources, as a tool reads them back from the file. Every offset and size in the
// file is checked against it: a damaged file gives an error, never a read outside it.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "base/result.h"

namespace pickwise::tools {

inline constexpr std::uint16_t kRcDataResource = 10;  // RT_RCDATA

class PeImage {
 public:
  // The file's headers and section table; the bytes must outlive the view.
  static Result<PeImage> parse(std::span<const std::uint8_t> file);

  // The DLL names of the import directory, then of the delay-load directory, as written.
  Result<std::vector<std::string>> imported_dlls() const;

  // The data of the resource with a numeric type and id, in its first language.
  Result<std::span<const std::uint8_t>> resource(std::uint16_t type, std::uint16_t id) const;

 private:
  struct Section {
    std::uint32_t address = 0;  // relative virtual address
    std::uint32_t raw_size = 0;
    std::uint32_t raw_offset = 0;
  };
  struct Directory {
    std::uint32_t address = 0;
    std::uint32_t size = 0;
  };

  // The file's bytes at a relative virtual address, all `size` of them within one section's
  // data, or an empty span.
  std::span<const std::uint8_t> at_address(std::uint32_t address, std::uint32_t size) const;
  // A NUL-terminated name at an address, or nothing.
  Result<std::string> name_at(std::uint32_t address) const;
  Result<std::vector<std::string>> dll_names(const Directory& directory, std::uint32_t entry_size,
                                             std::uint32_t name_offset) const;

  std::span<const std::uint8_t> file_;
  std::vector<Section> sections_;
  Directory imports_, resources_, delay_imports_;
};

}  // namespace pickwise::tools
