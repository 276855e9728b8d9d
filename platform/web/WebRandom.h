#pragma once
#include <random>

#include "platform/IRandom.h"

namespace marbleth {

// Uniform random numbers from a generator seeded by the browser's
// cryptographic source.
class WebRandom : public IRandom {
 public:
  WebRandom();
  int Range(int minInclusive, int maxExclusive) override;
  double Value() override;
  // Straight from crypto.getRandomValues; "" where the browser lacks it.
  std::string SecureBytes(std::size_t count) override;

 private:
  std::mt19937_64 engine_;
};

}  // namespace marbleth
