/*
 * Turns raw mt19937 output into ranges, fractions and bytes. Range and Value draw from one engine,
 * so the order of those calls shapes the sequence, while SecureBytes has its own.
 */
#include "platform/headless/SeededRandom.h"

namespace marbleth {

namespace {
constexpr uint32_t kBytesSeedMix = 0x9E3779B9u;
}

SeededRandom::SeededRandom(uint32_t seed) : engine_(seed), bytesEngine_(seed ^ kBytesSeedMix) {}

void SeededRandom::Reseed(uint32_t seed) {
  engine_.seed(seed);
  bytesEngine_.seed(seed ^ kBytesSeedMix);
}

std::string SeededRandom::SecureBytes(std::size_t count) {
  std::string bytes(count, '\0');
  for (char& byte : bytes) byte = static_cast<char>(bytesEngine_() & 0xFF);
  return bytes;
}

int SeededRandom::Range(int minInclusive, int maxExclusive) {
  // An empty or reversed range returns the minimum without using a draw.
  if (maxExclusive <= minInclusive) return minInclusive;
  // Widened first because the difference of two ints can overflow an int.
  const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) -
                                              static_cast<int64_t>(minInclusive));
  // Reject the top values that would make the modulo uneven.
  constexpr uint64_t kOutputs = uint64_t{1} << 32;
  // For a span of 10 the limit is 4294967290, so the six highest outputs are drawn again.
  const uint64_t limit = kOutputs - kOutputs % span;
  uint64_t draw = engine_();
  while (draw >= limit) draw = engine_();
  return static_cast<int>(static_cast<int64_t>(minInclusive) + static_cast<int64_t>(draw % span));
}

double SeededRandom::Value() {
  // 53 random bits: 27 from one draw and 26 from the next.
  const uint64_t high = engine_() >> 5;
  const uint64_t low = engine_() >> 6;
  // Dividing by 2^53 gives a value from 0 up to but not including 1.
  return static_cast<double>((high << 26) | low) / 9007199254740992.0;
}

}  // namespace marbleth
