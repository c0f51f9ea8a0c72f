// What the installer's check of a downloaded build costs: the manifest's Ed25519 signature,
// then the SHA-256 of the whole body, for bodies up to the 64 MiB download limit.
#include <benchmark/benchmark.h>
#include <sodium.h>

#include <vector>

#include "update/release_signature.h"

namespace {

using namespace pickwise;

struct SignedBuild {
  ReleaseTrust trust;
  Release release;
  std::vector<std::uint8_t> body;
};

SignedBuild signed_build(std::size_t size) {
  SignedBuild build;
  if (sodium_init() < 0) return build;
  std::vector<std::uint8_t> secret(crypto_sign_SECRETKEYBYTES);
  crypto_sign_keypair(build.trust.public_key.data(), secret.data());
  build.trust.signing_context = "pickwise-release-v1:";
  build.body.resize(size);
  for (std::size_t i = 0; i < size; ++i) build.body[i] = static_cast<std::uint8_t>(i * 2654435761u >> 24);
  build.release = Release{"1.0.2", sha256_hex(build.body), size, "", ""};
  const std::string message = signed_release_message(build.trust.signing_context, build.release);
  std::uint8_t signature[crypto_sign_BYTES];
  crypto_sign_detached(signature, nullptr, reinterpret_cast<const unsigned char*>(message.data()), message.size(),
                       secret.data());
  build.release.sig = encode_base64(signature);
  return build;
}

void BM_VerifyManifest(benchmark::State& state) {
  const SignedBuild build = signed_build(0);
  for (auto _ : state) benchmark::DoNotOptimize(verify_release_with(build.trust, build.release, std::nullopt));
}
BENCHMARK(BM_VerifyManifest);

void BM_VerifyDownload(benchmark::State& state) {
  const SignedBuild build = signed_build(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    const bool ok = verify_release_with(build.trust, build.release, std::span<const std::uint8_t>(build.body));
    if (!ok) state.SkipWithError("refused");
  }
  state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_VerifyDownload)->Arg(8 << 20)->Arg(64 << 20)->Unit(benchmark::kMillisecond);

}  // namespace
