#pragma once
#include <functional>

#include "platform/Behaviour.h"

namespace marbleth {

// A feature about to refuse for want of the network first asks it again:
// the state may be left from a network that has come back since. One
// question at a time per owner; a question that was never answered expires
// after GameHelper::kRecheckAnswerSeconds. A member of the behaviour that
// owns it.
class ConnectivityRecheck {
 public:
  // Asks GameHelper to check the connectivity again, then runs `then` if
  // `owner` is still alive and enabled. A second ask while one waits is
  // dropped.
  void Ask(Behaviour& owner, std::function<void()> then);

 private:
  double askedAt_ = -1e9;  // game time of the waiting question
};

}  // namespace marbleth
