#pragma once
#include <cstddef>
#include <string>

namespace marbleth {

// Unguessable tokens from the kernel's cryptographic generator (getrandom).
class RandomToken {
 public:
  // `bytes` random bytes as lower-case hex (2 × bytes characters). Throws
  // std::runtime_error when the generator fails.
  static std::string Hex(std::size_t bytes);
};

}  // namespace marbleth
