#include "menu/menu_icon_cache.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>
#include <string_view>
#include <utility>

#include "img/decode.h"
#include "img/parallel_decode.h"
#include "img/resample.h"
#include "vfs/vfs.h"

namespace pickwise {

namespace {

std::uint32_t fitted_side(std::uint32_t side, double scale) {
  const double scaled = std::floor(static_cast<double>(side) * scale + 0.5);
  return std::max<std::uint32_t>(1, static_cast<std::uint32_t>(scaled));
}

}  // namespace

MenuIcon fit_menu_icon(const RgbaImage& image) {
  ResampleWorkspace workspace;
  return fit_menu_icon(image, workspace);
}

MenuIcon fit_menu_icon(const RgbaImage& image, ResampleWorkspace& workspace) {
  if (image.width == kMenuIconSide && image.height == kMenuIconSide) {
    return premultiplied_image(image.pixels.data(), image.width, image.height);
  }
  const double scale =
      std::min(static_cast<double>(kMenuIconSide) / image.width, static_cast<double>(kMenuIconSide) / image.height);
  const std::uint32_t width = fitted_side(image.width, scale);
  const std::uint32_t height = fitted_side(image.height, scale);
  const std::vector<std::uint8_t> resized =
      resample(image.pixels.data(), image.width, image.height, 4, width, height, ResampleKernel::lanczos3, workspace);
  return premultiplied_image(resized.data(), width, height);
}

MenuIconCache build_menu_icon_cache(const std::vector<CollectionSet>& collections, const Vfs& store,
                                    unsigned threads) {
  // Each item once, with its icon file; items without one have no entry.
  std::vector<std::pair<const std::string*, const EntryBytes*>> sources;
  std::set<std::string_view> seen;
  for (const CollectionSet& collection : collections) {
    for (const CollectionItem& item : collection.items) {
      if (!seen.insert(item.id).second) continue;
      const auto entry = store.entries().find("icons/" + item.id + ".webp");
      if (entry != store.entries().end()) sources.emplace_back(&item.id, &entry->second);
    }
  }

  std::vector<std::optional<MenuIcon>> icons(sources.size());
  prepare_on_threads(sources.size(), threads, [&](std::size_t i, DecodeWorkspace& ws) {
    RgbaImage& decoded = ws.decoded;
    if (decode_image_into(*sources[i].second, decoded) && decoded.width != 0 && decoded.height != 0) {
      icons[i] = fit_menu_icon(decoded, ws.resampling);
    }
    return true;  // an icon that does not decode is only left out
  });

  MenuIconCache cache;
  for (std::size_t i = 0; i < sources.size(); ++i) {
    if (icons[i]) cache.emplace(*sources[i].first, std::move(*icons[i]));
  }
  return cache;
}

}  // namespace pickwise
