#include "online/ConnectivityRecheck.h"

#include "online/GameHelper.h"
#include "platform/Engine.h"

namespace marbleth {

void ConnectivityRecheck::Ask(Behaviour& owner, std::function<void()> then) {
  GameHelper* helper = GameHelper::Instance();
  if (helper == nullptr) return;
  const double now = Engine::Get().time();
  if (now - askedAt_ < GameHelper::kRecheckAnswerSeconds) return;
  askedAt_ = now;
  // The owner holds this object: alive owner, alive recheck.
  helper->RecheckConnectivity([self = owner.Handle(), this, then = std::move(then)] {
    Behaviour* alive = self.Get();
    if (alive == nullptr) return;
    askedAt_ = -1e9;
    if (alive->IsActiveAndEnabled()) then();
  });
}

}  // namespace marbleth
