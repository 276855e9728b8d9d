#pragma once
#include "platform/Behaviour.h"

namespace marbleth {

// The long-lived helper of the whole run. Routines that must outlive the
// screen or pop-up that asks for them (the button lock, for one) run on it.
//
// The first copy to wake becomes Instance() and moves its node under the
// engine's persistent root, so it survives scene loads; a later copy
// destroys its own node at once and never becomes the instance.
class GameHelper : public Behaviour {
 public:
  ~GameHelper() override;

  // The live helper, or null when none exists.
  static GameHelper* Instance() { return instance_; }

  void Awake() override;
  void OnDestroy() override;

 private:
  static inline GameHelper* instance_ = nullptr;
};

}  // namespace marbleth
