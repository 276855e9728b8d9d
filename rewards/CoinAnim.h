#pragma once
#include <cstdint>

#include "platform/Behaviour.h"

namespace marbleth {

// The behaviour on a flying coin: when the coin arrives it plays
// "reward_anim", adds its carried amount to every coin counter, shrinks to
// nothing in 0.15 s and is destroyed after 0.2 s.
class CoinAnim : public Behaviour {
 public:
  static constexpr float kShrinkSeconds = 0.15f;
  static constexpr double kDestroyAfterSeconds = 0.2;

  void OnMoveComplete(int64_t amount);
  // Shrinks the flying picture and destroys it (shared with StarAnim).
  static void ShrinkAndDestroy(Behaviour& flying);
};

}  // namespace marbleth
