#pragma once
#include <cstdint>
#include <random>

#include "platform/IRandom.h"

namespace marbleth {

// Deterministic random numbers for tests: the same seed gives the same
// sequence with every compiler and standard library (only the raw mt19937
// output is used; the range mapping is done here).
class SeededRandom : public IRandom {
 public:
  explicit SeededRandom(uint32_t seed = 5489u);

  // Starts the sequence again from `seed`.
  void Reseed(uint32_t seed);

  int Range(int minInclusive, int maxExclusive) override;
  double Value() override;
  // Repeatable bytes for tests (not secret), from a sequence of their own,
  // so asking for them leaves Range and Value untouched.
  std::string SecureBytes(std::size_t count) override;

 private:
  std::mt19937 engine_;
  std::mt19937 bytesEngine_;
};

}  // namespace marbleth
