#pragma once
// The item icons the collections menu shows on its tiles: decoded once at start-up, fitted
// into 40 x 40 and premultiplied into overlay pixel words.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "data/collections.h"
#include "img/resample.h"
#include "img/rgba_image.h"
#include "draw/overlay_pixels.h"

namespace pickwise {

class Vfs;

inline constexpr std::uint32_t kMenuIconSide = 40;

// At most 40 x 40.
using MenuIcon = PremultipliedImage;

// Item id -> icon. Items whose icon is absent or does not decode have no entry.
using MenuIconCache = std::map<std::string, MenuIcon>;


// The icon fitted inside 40 x 40 keeping its aspect ratio (a 40 x 40 image is kept as it
// is), with the catalog's Lanczos-3 resampler, premultiplied. The image must not be empty.
MenuIcon fit_menu_icon(const RgbaImage& image);
MenuIcon fit_menu_icon(const RgbaImage& image, ResampleWorkspace& workspace);

// "icons/{id}.webp" of every item of every collection, each id once, decoded on up to
// `threads` threads (0: the hardware concurrency; the result does not depend on it).
MenuIconCache build_menu_icon_cache(const std::vector<CollectionSet>& collections, const Vfs& store,
                                    unsigned threads = 0);

}  // namespace pickwise
