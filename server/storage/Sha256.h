#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace marbleth {

// SHA-256 (FIPS 180-4). Feed bytes with Update, then take Final once; a
// finished hasher must not be fed again.
class Sha256 {
 public:
  using Digest = std::array<std::uint8_t, 32>;

  Sha256();
  void Update(std::string_view bytes);
  Digest Final();

  // The digest of `bytes` in one call, and as lower-case hex.
  static Digest Of(std::string_view bytes);
  static std::string HexOf(std::string_view bytes);
  static std::string ToHex(const Digest& digest);

 private:
  void Compress(const std::uint8_t* block);

  std::array<std::uint32_t, 8> state_;
  std::array<std::uint8_t, 64> buffer_{};
  std::size_t buffered_ = 0;
  std::uint64_t totalBytes_ = 0;
};

}  // namespace marbleth
