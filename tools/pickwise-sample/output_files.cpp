/*
 * Prepares the output folder, writes whole files, and turns icon jobs into WebP files on a small
 * pool of threads. Errors travel as optional strings, and an empty optional means success.
 * write_file does not create parent folders, so clear_outputs has to run first.
 */
#include "output_files.h"

#include <atomic>
#include <fstream>
#include <thread>

#include "webp_file.h"

namespace pickwise::sample {

std::optional<std::string> clear_outputs(const std::filesystem::path& dir) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) return "cannot create " + dir.string() + ": " + ec.message();
  for (const char* name : {"items.json", "icons", "collection-sets.json", "info.json", "info-icons"}) {
    // remove_all does not treat a missing path as an error, so a first run into a new folder
    // passes.
    std::filesystem::remove_all(dir / name, ec);
    if (ec) return "cannot remove " + (dir / name).string() + ": " + ec.message();
  }
  for (const char* name : {"icons", "info-icons"}) {
    std::filesystem::create_directories(dir / name, ec);
    if (ec) return "cannot create " + (dir / name).string() + ": " + ec.message();
  }
  return std::nullopt;
}

std::optional<std::string> write_file(const std::filesystem::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Closing flushes the buffer, so the test below also catches a late failure such as a full disk,
  // as well as a failed open.
  out.close();
  if (!out) return "cannot write " + path.string();
  return std::nullopt;
}

std::optional<std::string> write_icons(const std::vector<IconJob>& jobs, unsigned threads) {
  // One slot per job lets workers store errors without a lock, and the scan at the end reports the
  // lowest failing job whatever the timing.
  std::vector<std::string> errors(jobs.size());
  std::atomic<std::size_t> next{0};
  auto work = [&] {
    for (std::size_t i = next++; i < jobs.size(); i = next++) {
      const IconJob& job = jobs[i];
      const auto bytes = encode_webp(render(job.drawing, job.px_per_unit));
      if (!bytes) {
        errors[i] = "cannot encode " + job.path.string();
        continue;
      }
      const std::string_view view(reinterpret_cast<const char*>(bytes->data()), bytes->size());
      if (auto err = write_file(job.path, view)) errors[i] = *err;
    }
  };
  std::vector<std::thread> pool;
  // Starts at 1 because the calling thread works too: 4 threads means 3 started here.
  for (unsigned t = 1; t < std::max(1u, threads); ++t) pool.emplace_back(work);
  work();
  for (std::thread& t : pool) t.join();
  for (const std::string& e : errors) {
    if (!e.empty()) return e;
  }
  return std::nullopt;
}

}  // namespace pickwise::sample
