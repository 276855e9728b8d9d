/*
 * Seeds a 64-bit Mersenne Twister from the page and draws uniform integers and fractions from it.
 */
#include "platform/web/WebRandom.h"

#include <emscripten/emscripten.h>

#include <cstdint>

#include "platform/web/WebJs.h"

namespace marbleth {

WebRandom::WebRandom() {
  std::seed_seq seed{mb_js_random_seed(), mb_js_random_seed(), mb_js_random_seed(),
                     mb_js_random_seed()};
  engine_.seed(seed);
}

int WebRandom::Range(int minInclusive, int maxExclusive) {
  // An empty or reversed range answers its lower bound.
  if (maxExclusive <= minInclusive) return minInclusive;
  // The distribution includes its upper bound, hence the - 1: Range(0, 6) draws 0 to 5.
  std::uniform_int_distribution<int> pick(minInclusive, maxExclusive - 1);
  return pick(engine_);
}

double WebRandom::Value() {
  // 53 random bits give every double in [0, 1) on the 2^-53 grid.
  return static_cast<double>(engine_() >> 11) / 9007199254740992.0;
}

}  // namespace marbleth
