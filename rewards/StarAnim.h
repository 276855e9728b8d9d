#pragma once
#include <cstdint>

#include "platform/Behaviour.h"

namespace marbleth {

// The behaviour on a flying star: when it arrives it plays "star", adds its
// amount to every star counter, shrinks in 0.15 s and is destroyed after
// 0.2 s.
class StarAnim : public Behaviour {
 public:
  void OnMoveComplete(int64_t amount);
};

}  // namespace marbleth
