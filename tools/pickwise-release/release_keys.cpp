#include "release_keys.h"

#include <fcntl.h>
#include <sodium.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <iterator>

#include "update/release_crypto.h"

namespace pickwise {

KeyPair generate_key_pair() {
  if (sodium_init() < 0) return {};
  KeyPair pair{std::vector<std::uint8_t>(crypto_sign_SECRETKEYBYTES),
               std::vector<std::uint8_t>(crypto_sign_PUBLICKEYBYTES)};
  crypto_sign_keypair(pair.public_key.data(), pair.secret_key.data());
  return pair;
}

Status write_key_file(const std::filesystem::path& path, std::span<const std::uint8_t> key, bool secret) {
  // Created in one step with its final permissions, never over an existing file or through a
  // symbolic link: a secret key is never readable by others, not even for a moment.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, secret ? 0600 : 0644);
  if (fd < 0) {
    return Failure{path.string() + (errno == EEXIST ? " : existe déjà, rien n'est écrasé" : " : écriture impossible")};
  }
  const std::string text = to_hex(key) + "\n";
  std::size_t written = 0;
  while (written < text.size()) {
    const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    written += static_cast<std::size_t>(n);
  }
  const bool synced = written == text.size() && ::fsync(fd) == 0;
  if (::close(fd) != 0 || !synced) return Failure{path.string() + " : écriture impossible"};
  return Ok{};
}

Result<std::vector<std::uint8_t>> read_key_file(const std::filesystem::path& path, std::size_t bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return Failure{path.string() + " introuvable"};
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  auto key = from_hex(text);
  if (!key || key->size() != bytes) {
    return Failure{path.string() + " : clé invalide (" + std::to_string(bytes) + " octets en hexadécimal attendus)"};
  }
  return std::move(*key);
}

Result<std::vector<std::uint8_t>> public_half(std::span<const std::uint8_t> secret_key) {
  if (sodium_init() < 0 || secret_key.size() != crypto_sign_SECRETKEYBYTES) return Failure{"clé secrète invalide"};
  std::vector<std::uint8_t> derived(crypto_sign_PUBLICKEYBYTES);
  std::vector<std::uint8_t> again(crypto_sign_SECRETKEYBYTES);
  crypto_sign_seed_keypair(derived.data(), again.data(), secret_key.data());
  sodium_memzero(again.data(), again.size());
  if (!std::equal(derived.begin(), derived.end(), secret_key.begin() + crypto_sign_SEEDBYTES)) {
    return Failure{"clé secrète endommagée : sa moitié publique n'est pas celle de sa graine"};
  }
  return derived;
}

bool is_release_version(std::string_view version) {
  std::size_t digits = 0;
  std::uint64_t piece = 0;
  for (const char c : version) {
    if (c == '.') {
      if (digits == 0) return false;
      digits = 0;
      piece = 0;
    } else if (c >= '0' && c <= '9') {
      ++digits;
      piece = piece * 10 + static_cast<std::uint64_t>(c - '0');
      if (piece > 0xFFFFFFFFu) return false;  // the program would read the piece as 0
    } else {
      return false;
    }
  }
  return digits > 0;
}

Release sign_release(std::span<const std::uint8_t> secret_key, std::string_view signing_context,
                     std::string version, std::string notes, std::span<const std::uint8_t> executable) {
  Release release;
  release.version = std::move(version);
  release.sha256 = sha256_hex(executable);
  release.size = executable.size();
  release.notes = std::move(notes);
  const std::string message = signed_release_message(signing_context, release);
  std::uint8_t signature[crypto_sign_BYTES];
  crypto_sign_detached(signature, nullptr, reinterpret_cast<const unsigned char*>(message.data()), message.size(),
                       secret_key.data());
  release.sig = encode_base64(signature);
  return release;
}

}  // namespace pickwise
