// An executable given to the release tool: its headers, import tables and resource tree, and
// the release identity it carries, read without ever reading outside the file.
#include "common/pe_image.h"
#include "fuzz_support.h"
#include "update/release_identity.h"
#include "update/release_identity_resource.h"

using namespace pickwise;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> file(data, size);
  // The identity's text alone, as the resource would hold it.
  if (const auto identity = parse_release_identity(fuzz::as_text(data, size))) {
    const auto again = parse_release_identity(release_identity_text(*identity));
    fuzz::require(again && *again == *identity, "a written identity reads back the same");
  }
  const auto image = tools::PeImage::parse(file);
  if (!image) return 0;
  (void)image->imported_dlls();
  const auto resource = image->resource(tools::kRcDataResource, PICKWISE_RELEASE_IDENTITY_RESOURCE);
  if (resource) {
    fuzz::require(resource->data() >= data && resource->data() + resource->size() <= data + size,
                  "a resource lies within the file");
    (void)parse_release_identity(std::string_view(reinterpret_cast<const char*>(resource->data()), resource->size()));
  }
  return 0;
}
