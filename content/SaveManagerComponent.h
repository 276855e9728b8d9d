#pragma once
#include "content/SaveManager.h"
#include "platform/Behaviour.h"

namespace marbleth {

// The save store as a long-lived engine component. It owns the SaveManager
// and runs its start-up at creation, before the other components of its
// scene set themselves up (so their Awake and Start already find GameData
// and FireStoreData loaded); only the screen-fitting components come
// earlier. The first copy becomes the save manager, moves its node under the
// persistent root and creates the save folders at the end of that frame; a
// later copy (a scene made again) finds the manager already started and
// destroys its own node. Going to the background and quitting write every
// record; resuming writes nothing.
class SaveManagerComponent : public Behaviour {
 public:
  static constexpr int kExecutionOrder = -1;

  int ExecutionOrder() const override { return kExecutionOrder; }
  void Awake() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;

  SaveManager& manager() { return manager_; }
  // False for a duplicate copy that is removing itself.
  bool isSaveManager() const { return isSaveManager_; }

 private:
  SaveManager manager_;
  bool isSaveManager_ = false;
};

}  // namespace marbleth
