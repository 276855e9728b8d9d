#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace marbleth {

// Source of randomness for the game. Implementations must be uniform.
class IRandom {
 public:
  virtual ~IRandom() = default;
  // Uniform integer in [minInclusive, maxExclusive). Returns minInclusive when
  // the range is empty.
  virtual int Range(int minInclusive, int maxExclusive) = 0;
  // Uniform float in [0, 1).
  virtual double Value() = 0;
  // `count` bytes from a cryptographic source (secrets, never game play);
  // "" when the platform has none.
  virtual std::string SecureBytes(std::size_t count) { return {}; }
};

}  // namespace marbleth
