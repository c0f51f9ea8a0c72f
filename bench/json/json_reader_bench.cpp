// Reading speed of the JSON record reader on documents shaped like the game data.
#include <benchmark/benchmark.h>

#include <string>

#include "info/info_content.h"
#include "data/item_records.h"
#include "json/json_tree.h"

namespace {

std::string items_document(int count) {
  std::string text = "[\n";
  for (int i = 0; i < count; ++i) {
    const std::string n = std::to_string(i);
    text += "  {\"slug\": \"item-" + n + "\", \"name\": \"Épée numéro " + n +
            "\", \"rarity\": \"Epic\", \"type\": \"Weapon\", \"icon\": \"item-" + n + ".webp\"}";
    text += i + 1 < count ? ",\n" : "\n";
  }
  return text + "]";
}

std::string info_document(int pages) {
  std::string text = "{\"fetched\": \"2024-05-01\", \"sections\": [{\"title\": \"Objets\", \"pages\": [";
  for (int i = 0; i < pages; ++i) {
    if (i > 0) text += ",";
    text += "{\"title\": \"Page " + std::to_string(i) + "\", \"group\": \"Armes\", \"icon\": null, \"blocks\": [";
    for (int b = 0; b < 12; ++b) {
      if (b > 0) text += ",";
      text += "{\"k\": \"li\", \"t\": \"Rareté: Épique — une ligne de texte assez longue pour être réaliste\"}";
    }
    text += "]}";
  }
  return text + "]}]}";
}

void BM_ParseTree(benchmark::State& state) {
  const std::string text = items_document(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(pickwise::json::parse_document(text));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ParseTree)->Arg(5000);

void BM_ItemRecords(benchmark::State& state) {
  const std::string text = items_document(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(pickwise::parse_item_records(text));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ItemRecords)->Arg(5000);

void BM_InfoContent(benchmark::State& state) {
  const std::string text = info_document(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(pickwise::parse_info_content(text));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_InfoContent)->Arg(2000);

}  // namespace
