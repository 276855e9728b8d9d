#include "platform/web/WebRandom.h"

#include <emscripten/emscripten.h>

#include <cstdint>

namespace marbleth {

namespace {

// clang-format off
// 32 random bits from crypto.getRandomValues (Math.random as a fallback).
EM_JS(uint32_t, mb_js_random_seed, (), {
  const word = new Uint32Array(1);
  if (globalThis.crypto && crypto.getRandomValues) {
    crypto.getRandomValues(word);
  } else {
    word[0] = Math.floor(Math.random() * 4294967296);
  }
  return word[0];
});

// Fills `count` bytes at `out` from crypto.getRandomValues; 0 when there is
// no cryptographic source (then nothing is written).
EM_JS(int, mb_js_secure_bytes, (uint8_t* out, int count), {
  if (!(globalThis.crypto && crypto.getRandomValues)) return 0;
  const bytes = new Uint8Array(count);
  crypto.getRandomValues(bytes);
  HEAPU8.set(bytes, out);
  return 1;
});
// clang-format on

}  // namespace

WebRandom::WebRandom() {
  std::seed_seq seed{mb_js_random_seed(), mb_js_random_seed(), mb_js_random_seed(),
                     mb_js_random_seed()};
  engine_.seed(seed);
}

int WebRandom::Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  std::uniform_int_distribution<int> pick(minInclusive, maxExclusive - 1);
  return pick(engine_);
}

std::string WebRandom::SecureBytes(std::size_t count) {
  std::string bytes(count, '\0');
  if (count == 0) return bytes;
  if (!mb_js_secure_bytes(reinterpret_cast<uint8_t*>(bytes.data()), static_cast<int>(count))) {
    return {};
  }
  return bytes;
}

double WebRandom::Value() {
  // 53 random bits give every double in [0, 1) on the 2^-53 grid.
  return static_cast<double>(engine_() >> 11) / 9007199254740992.0;
}

}  // namespace marbleth
