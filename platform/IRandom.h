#pragma once
#include <cstdint>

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
};

}  // namespace marbleth
