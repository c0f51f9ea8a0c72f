// Start-up cost of the item catalog: decode and scale every icon of the store.
// Runs on the generated sample data when it is there, and always on 1,500 icons made
// here in memory (lossy WebP with alpha, the sizes the game uses).
#include <benchmark/benchmark.h>
#include <webp/encode.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <iterator>
#include <thread>
#include <vector>

#include "data/catalog.h"
#include "img/decode.h"
#include "img/resample.h"
#include "vfs/vfs.h"
#include "support/fastest.h"
#include "support/process_cpu.h"

namespace {

using pickwise::Bytes;
using pickwise::EntryBytes;
using pickwise::Vfs;

// An icon-like picture: a soft-edged blob on a transparent ground, with a colour
// gradient and some texture so the lossy coder has real work to do.
std::vector<std::uint8_t> make_icon(std::uint32_t w, std::uint32_t h, std::uint32_t seed) {
  std::vector<std::uint8_t> px(std::size_t{w} * h * 4);
  std::uint32_t state = seed * 2654435761u + 1;
  auto noise = [&state] {
    state = state * 1664525u + 1013904223u;
    return static_cast<int>(state >> 27);  // 0..31
  };
  const double cx = w / 2.0, cy = h / 2.0;
  const double rx = w * (0.30 + (seed % 7) * 0.02), ry = h * (0.30 + (seed % 5) * 0.03);
  const int r0 = static_cast<int>(seed * 37 % 200), g0 = static_cast<int>(seed * 91 % 200),
            b0 = static_cast<int>(seed * 53 % 200);
  for (std::uint32_t y = 0; y < h; ++y) {
    for (std::uint32_t x = 0; x < w; ++x) {
      const double dx = (x + 0.5 - cx) / rx, dy = (y + 0.5 - cy) / ry;
      const double d = std::sqrt(dx * dx + dy * dy);
      const double a = std::clamp((1.25 - d) * 4.0, 0.0, 1.0);
      std::uint8_t* p = &px[(std::size_t{y} * w + x) * 4];
      p[0] = static_cast<std::uint8_t>(std::clamp(r0 + static_cast<int>(x * 50 / w) + noise(), 0, 255));
      p[1] = static_cast<std::uint8_t>(std::clamp(g0 + static_cast<int>(y * 50 / h) + noise(), 0, 255));
      p[2] = static_cast<std::uint8_t>(std::clamp(b0 + static_cast<int>((x + y) * 25 / (w + h)) + noise(), 0, 255));
      p[3] = static_cast<std::uint8_t>(std::lround(a * 255));
    }
  }
  return px;
}

Bytes encode_lossy(const std::vector<std::uint8_t>& rgba, std::uint32_t w, std::uint32_t h) {
  std::uint8_t* out = nullptr;
  const std::size_t size = WebPEncodeRGBA(rgba.data(), static_cast<int>(w), static_cast<int>(h),
                                          static_cast<int>(w * 4), 85.0f, &out);
  Bytes bytes(out, out + size);
  WebPFree(out);
  return bytes;
}

// 1,500 items: mostly one-cell icons, some tall, wide and large ones.
Vfs generated_store() {
  constexpr std::uint32_t kItems = 1500;
  static const std::pair<std::uint32_t, std::uint32_t> kSizes[] = {
      {124, 124}, {124, 124}, {124, 124}, {124, 124}, {124, 248}, {248, 124}, {124, 248}, {248, 248}};
  std::map<std::string, Bytes> entries;
  std::string json = "[";
  for (std::uint32_t i = 0; i < kItems; ++i) {
    const auto [w, h] = kSizes[i % std::size(kSizes)];
    const std::string name = "item-" + std::to_string(i);
    entries["icons/" + name + ".webp"] = encode_lossy(make_icon(w, h, i + 1), w, h);
    if (i > 0) json += ',';
    json.append("{\"slug\":\"").append(name).append("\",\"name\":\"").append(name);
    json.append("\",\"rarity\":\"Epic\",\"type\":null,\"icon\":\"").append(name).append(".webp\"}");
  }
  json += "]";
  entries["items.json"] = Bytes(json.begin(), json.end());
  return Vfs(std::move(entries));
}

const Vfs& generated() {
  static const Vfs store = generated_store();
  return store;
}

std::optional<Vfs> sample_store() {
  const std::filesystem::path dir = PICKWISE_SAMPLE_DIR;
  std::error_code ec;
  if (!std::filesystem::exists(dir / "items.json", ec)) return std::nullopt;
  return pickwise::load_directory(dir);
}

const Vfs* sample() {
  static const std::optional<Vfs> store = sample_store();
  return store ? &*store : nullptr;
}

// Argument 0: the generated icons; 1: the sample data (nullptr when it is missing).
const Vfs* store_for(const benchmark::State& state, int arg) {
  return state.range(arg) == 0 ? &generated() : sample();
}

// Bytes the loaded catalog holds: the items, their strings and their pixels.
std::size_t catalog_bytes(const pickwise::ItemCatalog& catalog) {
  std::size_t total = catalog.capacity() * sizeof(pickwise::CatalogItem);
  auto text = [](const std::string& s) { return s.capacity() > 15 ? s.capacity() + 1 : 0; };
  for (const auto& item : catalog) {
    total += item.icon.pixels.capacity();
    total += text(item.record.slug) + text(item.record.name) + text(item.record.icon);
    if (item.record.rarity) total += text(*item.record.rarity);
    if (item.record.type) total += text(*item.record.type);
  }
  return total;
}

// Wall time is what start-up waits for; the process CPU time (every thread) shows the
// work itself, which matters when other programs share the cores.
void run_load(benchmark::State& state, const Vfs& store, unsigned threads) {
  std::size_t items = 0, bytes = 0;
  const double cpu_start = pickwise::process_cpu_ms();
  for (auto _ : state) {
    auto catalog = pickwise::load_catalog(store, threads);
    if (!catalog) {
      state.SkipWithError(catalog.error().c_str());
      return;
    }
    items = catalog->size();
    bytes = catalog_bytes(*catalog);
    benchmark::DoNotOptimize(catalog);
  }
  state.counters["process_cpu_ms"] = (pickwise::process_cpu_ms() - cpu_start) / static_cast<double>(state.iterations());
  state.counters["items"] = static_cast<double>(items);
  state.counters["catalog_KiB"] = static_cast<double>(bytes) / 1024.0;
}

// Arguments: the store (0 generated, 1 sample), the thread count.
void BM_LoadCatalog(benchmark::State& state) {
  const Vfs* store = store_for(state, 0);
  if (store == nullptr) {
    state.SkipWithError("no sample data (items.json) in " PICKWISE_SAMPLE_DIR);
    return;
  }
  run_load(state, *store, static_cast<unsigned>(state.range(1)));
}
BENCHMARK(BM_LoadCatalog)
    ->ArgNames({"sample", "threads"})
    ->ArgsProduct({{1, 0}, {1, 2}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(3)
    ->ComputeStatistics("min", pickwise::fastest)
    ->ReportAggregatesOnly(true);

// The two halves of the work on one thread, to see where the time goes.
std::vector<const EntryBytes*> icon_files(const Vfs& store) {
  std::vector<const EntryBytes*> files;
  for (const auto& [name, bytes] : store.entries()) {
    if (name.starts_with("icons/")) files.push_back(&bytes);
  }
  return files;
}

void BM_DecodeOnly(benchmark::State& state) {
  const Vfs* store = store_for(state, 0);
  if (store == nullptr) {
    state.SkipWithError("no sample data");
    return;
  }
  const auto files = icon_files(*store);
  pickwise::RgbaImage image;
  for (auto _ : state) {
    for (const EntryBytes* file : files) benchmark::DoNotOptimize(pickwise::decode_image_into(*file, image));
  }
}
BENCHMARK(BM_DecodeOnly)->ArgName("sample")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ScaleOnly(benchmark::State& state) {
  const Vfs* store = store_for(state, 0);
  if (store == nullptr) {
    state.SkipWithError("no sample data");
    return;
  }
  std::vector<pickwise::RgbaImage> decoded;
  for (const EntryBytes* file : icon_files(*store)) {
    if (auto image = pickwise::decode_image(*file)) decoded.push_back(std::move(*image));
  }
  pickwise::ResampleWorkspace workspace;
  for (auto _ : state) {
    for (const auto& image : decoded) {
      const auto w = pickwise::scaled_icon_side(image.width), h = pickwise::scaled_icon_side(image.height);
      benchmark::DoNotOptimize(pickwise::resample(image.pixels.data(), image.width, image.height, 4, w, h,
                                                  pickwise::ResampleKernel::lanczos3, workspace));
    }
  }
}
BENCHMARK(BM_ScaleOnly)->ArgName("sample")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
